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
//
// The groups (each function has a const and a writable overload):
//   Input(image, n)       n 1..8   Eeprom input record, Exteeprom texts    fields_io.h
//   Output(image, k)      k 1..7   Eeprom output record, Exteeprom name    fields_io.h
//   General(image)                 Eeprom 94..117: flags, passwords, PIN   fields_eeprom.h
//   Power(image)                   Eeprom 118, 119                         fields_eeprom.h
//   Arming(image)                  Eeprom 120..125                         fields_eeprom.h
//   Indication(image)              Eeprom 126                              fields_eeprom.h
//   Connection(image, n)  n 1..8   Modemeeprom connection record           fields_connection.h
//   TestPoint(image, p)   p 1..4   Flashsavearea test-message point        fields_points_keys.h
//   Key(image, j)         j 1..8   Toucheeprom key record                  fields_points_keys.h
// and the free functions ConnectionTimeIndex/ConnectionTimeValue and ApplyForcedConnectionBits.
// Item texts of the list fields are in value_lists.h; the byte encodings in encodings.h.
#pragma once

#include <string>
#include <string_view>

#include "model/blocks.h"
#include "model/fields_connection.h"
#include "model/fields_eeprom.h"
#include "model/fields_io.h"
#include "model/fields_points_keys.h"
