// How the catalogue's pages are written down: one builder per page, one call per control, with
// the field accessor bound from the view functions of fields.h.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/fields.h"
#include "model/page_table.h"
#include "model/settings_catalogue.h"

namespace zt::detail {

// A getter of a field view as a catalogue reader: `of` makes the view from an image (a generic
// lambda such as [n](auto& im) { return Input(im, n); } serves const and writable images).
template <class Of, class R, class View>
auto Read(Of of, R (View::*get)() const) {
  return [of, get](const ConfigImage& im) { return (of(im).*get)(); };
}
template <class Of, class View, class A>
auto Write(Of of, void (View::*set)(A)) {
  return [of, set](ConfigImage& im, A v) {
    auto view = of(im);
    (view.*set)(v);
  };
}

template <class T>
using Getter = std::function<T(const ConfigImage&)>;
template <class T>
using Setter = std::function<void(ConfigImage&, T)>;

class PageBuilder {
 public:
  PageBuilder(std::vector<Setting>& out, PageKind kind, int number, std::string key_prefix)
      : out_(out), page_(PageIndexOf(kind, number)), prefix_(std::move(key_prefix)) {}

  // The settings that follow stand in this group; `qualified` when the page repeats their
  // labels in other groups.
  void Group(std::string caption, bool qualified = false) {
    group_ = std::move(caption);
    qualified_ = qualified;
  }

  Setting& Check(std::string label, std::string_view key, Getter<bool> get, Setter<bool> set);
  Setting& Number(std::string label, std::string_view key, int min, int max, std::string unit,
                  Getter<int> get, Setter<int> set);
  Setting& List(std::string label, std::string_view key, const ItemList& items, Getter<int> get,
                Setter<int> set);
  Setting& Text(std::string label, std::string_view key, int max_length, std::string mask,
                Getter<std::string> get, Setter<std::string_view> set);
  Setting& Add(std::string label, std::string_view key, SettingKind kind);

 private:
  std::vector<Setting>& out_;
  int page_;
  std::string prefix_;
  std::string group_;
  bool qualified_ = false;
};

// The rows of the output reaction groups: "Реле 1", "Реле 2", "Выход 1".."Выход 5", and their
// keys relay1, relay2, output1..output5; k is 1..7.
std::string OutputRowLabel(int k);
std::string OutputRowKey(int k);

// The pages, in the files named after them.
void GeneralPage(std::vector<Setting>& out);
void ConnectionPage(std::vector<Setting>& out, int n);
void ClockPage(std::vector<Setting>& out);
void PowerPage(std::vector<Setting>& out);
void ArmingPage(std::vector<Setting>& out);
void InputPage(std::vector<Setting>& out, int n);
void OutputPage(std::vector<Setting>& out, int k);

}  // namespace zt::detail
