// Shared by the report tests: settings by key, a configuration with edits, and the XHTML parsed.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <string>

#include "model/settings_catalogue.h"
#include "report/report_html.h"

namespace zt::test {

inline const Setting& SettingByKey(const std::string& key) {
  for (const Setting& s : SettingsCatalogue()) {
    if (s.key == key) return s;
  }
  ADD_FAILURE() << "no setting " << key;
  return SettingsCatalogue().front();
}

inline void SetNumber(ConfigImage& image, const std::string& key, int number) {
  SettingByKey(key).set(image, SettingValue{number, {}});
}
inline void SetText(ConfigImage& image, const std::string& key, const std::string& cp1251) {
  SettingByKey(key).set(image, SettingValue{0, cp1251});
}

// "ДАТЧИК" in Windows-1251, as the image holds texts.
inline const std::string kSensorName = "\xC4\xC0\xD2\xD7\xC8\xCA";

// The factory configuration with a few edits a report must show.
inline ConfigImage EditedImage() {
  ConfigImage image = report::FactoryImage();
  SetText(image, "general.pin", "97531");
  SetText(image, "general.dtmf_password", "8642");
  SetText(image, "general.sms_password", "SECRETPW");
  SetText(image, "connections[1].phone", "+79161234567");
  SetNumber(image, "connections[1].call.count", 2);
  SetNumber(image, "connections[1].call.sources.input3", 1);
  SetNumber(image, "connections[1].call.sources.arm", 1);
  SetText(image, "inputs[0].name", kSensorName);
  SetText(image, "arming.keys[2].code", "0123456789ABCDEF");
  return image;
}

// Empty when `html` is well-formed XML, else the parser's complaint and where.
inline std::string XmlError(const std::string& html) {
  QXmlStreamReader reader(QString::fromStdString(html));
  while (!reader.atEnd()) reader.readNext();
  if (!reader.hasError()) return {};
  return reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber());
}

}  // namespace zt::test
