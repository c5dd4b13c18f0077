// A splitter whose handle asks before every drag; the main window's answer is always "no", so
// the page tree keeps its width.
#pragma once

#include <QSplitter>
#include <QSplitterHandle>
#include <functional>

namespace zt::ui {

class RefusingSplitter : public QSplitter {
  Q_OBJECT
 public:
  RefusingSplitter(Qt::Orientation orientation, std::function<bool()> can_resize,
                   QWidget* parent = nullptr);

 protected:
  QSplitterHandle* createHandle() override;

 private:
  std::function<bool()> can_resize_;
};

}  // namespace zt::ui
