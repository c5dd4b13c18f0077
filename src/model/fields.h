// Every field of the configuration image as a named, typed accessor.
//
// Fields are reached through small view objects that point into a ConfigImage:
//
//   InputFields in = Input(image, 3);          // input 3 of 8, writable
//   in.set_averaging_time(5);                  // replaces bits 0..3 of Eeprom byte 20 only
//   int t = Input(const_image, 3).averaging_time();
//
// A view is cheap to copy and stays valid as long as its image. Every setter replaces only the
// bits of its own field, so spare bits and neighbouring fields keep their values. Values are
// raw: a list field returns its stored index even when no list item shows it (a reaction of
// 3, a connection time of 62); a setter masks the value to the field's width. Numbers
// (1-based) of inputs, outputs, connections, test points and keys must be in range.
// Texts are std::string holding Windows-1251 bytes.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_connection.h"
#include "model/fields_eeprom.h"
#include "model/fields_io.h"
#include "model/fields_points_keys.h"
