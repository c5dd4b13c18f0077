/*
 * Builds the settings catalogue once and hands out the same table on every call. A PageBuilder
 * takes its page's tree index and caption from kPages and puts its own key prefix before every
 * setting key it adds. SettingsCatalogue lists the pages in the fixed order of the pushes below,
 * and that order is the order in which the settings are printed and compared.
 */
#include "cli/settings_catalogue.h"

#include "cli/catalogue_pages.h"
#include "model/fields_common.h"

namespace zt::cli {
namespace detail {

PageBuilder::PageBuilder(PageKind kind, int number, QString key_prefix)
    : prefix_(std::move(key_prefix)) {
  // PageIndexOf picks this kind and number's entry; the page starts with that index, that caption
  // and no settings.
  const PageInfo& info = kPages[PageIndexOf(kind, number)];
  page_ = {info.index, QString::fromUtf8(info.caption), {}};
}

void PageBuilder::Add(QString label, const QString& key,
                      std::function<SettingValue(const ConfigImage&)> read) {
  // The prefix "connections[0]" and the key "phone" give "connections[0].phone".
  page_.settings.push_back({std::move(label), prefix_ + QLatin1Char('.') + key, std::move(read)});
}

QString OutputRowLabel(int k) {
  // Rows 1 and 2 are relays and later rows are outputs counted from 1, so k = 3 gives "Выход 1"
  // and, below, "output1".
  return k <= 2 ? QStringLiteral("Реле %1").arg(k) : QStringLiteral("Выход %1").arg(k - 2);
}

QString OutputRowKey(int k) {
  return k <= 2 ? QStringLiteral("relay%1").arg(k) : QStringLiteral("output%1").arg(k - 2);
}

}  // namespace detail

const Catalogue& SettingsCatalogue() {
  // A function-local static is initialised once, even with several threads, and every later call
  // returns the same vector.
  static const Catalogue kCatalogue = [] {
    using namespace detail;
    Catalogue pages;
    pages.push_back(GeneralPage());
    // Connections, inputs and outputs get one page each, numbered from 1.
    for (int n = 1; n <= kConnectionCount; ++n) pages.push_back(ConnectionPage(n));
    pages.push_back(ClockPage());
    pages.push_back(PowerPage());
    pages.push_back(ArmingPage());
    for (int n = 1; n <= kInputCount; ++n) pages.push_back(InputPage(n));
    for (int k = 1; k <= kOutputCount; ++k) pages.push_back(OutputPage(k));
    return pages;
  }();
  return kCatalogue;
}

}  // namespace zt::cli
