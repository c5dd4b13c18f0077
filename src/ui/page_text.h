// Texts at the window's edge: the image holds Windows-1251 bytes, the controls hold QString.
// Every text control of the pages takes only characters that Windows-1251 can hold, so what is
// typed is what gets stored, byte for byte.
#pragma once

#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

class QLineEdit;

namespace zt::ui {

// Windows-1251 bytes of the image -> text for a control.
QString DecodeText(std::string_view bytes);
// Text of a control -> Windows-1251 bytes; a character the code page lacks becomes '?'
// (the validator below keeps such characters out of the controls in the first place).
std::string EncodeText(const QString& text);
// Whether every character of `text` has a Windows-1251 byte.
bool FitsCp1251(const QString& text);

// Refuses any text holding a character that Windows-1251 cannot encode, and (when
// max_length > 0) any text longer than the field's bytes. Works beside an input mask: the mask
// decides the kind of character per position, this decides the code page.
class Cp1251Validator : public QValidator {
  Q_OBJECT
 public:
  explicit Cp1251Validator(int max_length = 0, QObject* parent = nullptr)
      : QValidator(parent), max_length_(max_length) {}
  State validate(QString& input, int& pos) const override;

 private:
  int max_length_;
};

// The text of a masked edit as storing sees it: one character per mask position, literals
// included, a blank for every empty position. Only for edits that show their characters
// (a password echo hides them; its fields ignore blanks anyway).
QString MaskedText(const QLineEdit* edit);

}  // namespace zt::ui
