// The builders of the catalogue's pages, one function per kind of page.
#pragma once

#include <QString>

#include "cli/settings_catalogue.h"
#include "model/page_table.h"

namespace zt::cli::detail {

// Collects a page's settings under one key prefix.
class PageBuilder {
 public:
  // The page of `kind` (and `number`) in the page tree, its settings keyed under `key_prefix`.
  PageBuilder(PageKind kind, int number, QString key_prefix);
  void Add(QString label, const QString& key, std::function<SettingValue(const ConfigImage&)> read);
  Page Take() { return std::move(page_); }

 private:
  Page page_;
  QString prefix_;
};

// The rows of the output reaction groups: "Реле 1", "Реле 2", "Выход 1".."Выход 5", and their
// keys relay1, relay2, output1..output5; k is 1..7.
QString OutputRowLabel(int k);
QString OutputRowKey(int k);

Page GeneralPage();
Page ConnectionPage(int n);
Page ClockPage();
Page PowerPage();
Page ArmingPage();
Page InputPage(int n);
Page OutputPage(int k);

}  // namespace zt::cli::detail
