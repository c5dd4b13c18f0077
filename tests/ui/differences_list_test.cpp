// The differences list after a compare in the window, against the simulated controller: the
// rows it shows, its notes, and the page a row opens.
#include "ui/differences_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "model/cp1251.h"
#include "model/fields.h"
#include "model/image_blocks.h"
#include "model/settings_file.h"
#include "sim/faults.h"
#include "support/sim_process.h"
#include "ui/main_window.h"
#include "ui/transfer_dialog.h"

namespace zt::ui {
namespace {

// Waits in the transfer dialog until the run is over, notes what it offers, then leaves it by
// "Различия..." when that is offered and wanted, else by "Закрыть".
class DialogAnswer : public QObject {
 public:
  explicit DialogAnswer(bool want_differences) : want_differences_(want_differences) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<TFormReadWriteAtion*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->Button1->isEnabled() || answered_) return;
      answered_ = true;
      outcome = dialog->ActionName->text();
      red = dialog->ActionName->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
      offered = dialog->ButtonDifferences->isVisible() && dialog->ButtonDifferences->isEnabled();
      if (offered) {
        // Beside "Закрыть", on the same line.
        EXPECT_EQ(dialog->ButtonDifferences->y(), dialog->Button1->y());
        EXPECT_LT(dialog->ButtonDifferences->geometry().right(), dialog->Button1->x());
      }
      (offered && want_differences_ ? dialog->ButtonDifferences : dialog->Button1)->click();
    });
    timer_.start();
  }
  QString outcome;
  bool red = false;
  bool offered = false;

 private:
  QTimer timer_;
  bool want_differences_;
  bool answered_ = false;
};

struct Row {
  QString page, setting, controller, window;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << '{' << row.page.toStdString() << " | " << row.setting.toStdString() << " | "
       << row.controller.toStdString() << " | " << row.window.toStdString() << '}';
}

std::vector<Row> Rows(const TFormDifferences& list) {
  std::vector<Row> rows;
  for (int i = 0; i < list.List->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.List->topLevelItem(i);
    rows.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
  }
  return rows;
}

// As the user's hand does it: the first press picks the row, the second makes the double click
// (a view acts on a double click only on the row the press before it chose).
void DoubleClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

Row Note(const char* text) {
  return {QString::fromUtf8(text), {}, {}, {}};
}

class DifferencesInTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    ASSERT_EQ(SaveSettings(std::string(kSettingsName), sim_.device_path(), WindowPreferences{}), 0);
    window_ = std::make_unique<TForm1>();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The live link is up before the compare takes the port from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->StatusText(2).trimmed().isEmpty(); }, 5000));
    window_image_ = window_->Image();
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
    QDir::setCurrent(old_dir_);
  }

  void LoadController(const ConfigImage& image) {
    for (int k = 0; k < kBlockCount; ++k) {
      sim_.controller().SetMemory(BlockAddress(k), BlockBytes(image, k));
    }
  }
  void Fault(const char* text) {
    auto fault = sim::ParseFault(text);
    ASSERT_TRUE(fault) << text;
    sim_.controller().AddFault(*fault);
  }
  // Runs "Сравнить" and leaves the dialog by "Различия..." when it is offered.
  TFormDifferences* Compare(DialogAnswer& answer) {
    window_->CompareConf->trigger();
    EXPECT_EQ(answer.outcome, "Конфигурация контроллера отличается от текущей");
    EXPECT_TRUE(answer.red);
    EXPECT_TRUE(answer.offered);
    TFormDifferences* list = window_->DifferencesList;
    EXPECT_TRUE(list && list->isVisible());
    return list;
  }
  static QString Name(const ConfigImage& image, int input) {
    ConfigImage copy = image;
    return QString::fromStdString(FromCp1251(Input(copy, input).name()));
  }

  QString old_dir_ = QDir::currentPath();
  QTemporaryDir dir_;
  test::InProcessSim sim_;
  std::unique_ptr<TForm1> window_;
  ConfigImage window_image_;
};

TEST_F(DifferencesInTheWindow, ChangedInputNameIsTheOneRowAndADoubleClickOpensItsPage) {
  // A controller that holds the window's configuration: nothing to list, nothing offered.
  ConfigImage controller = window_image_;
  controller.flash[0] = 0x3C;  // never a difference
  LoadController(controller);
  {
    DialogAnswer answer(true);
    window_->CompareConf->trigger();
    EXPECT_EQ(answer.outcome, "Конфигурация контроллера соответствует текущей");
    EXPECT_FALSE(answer.offered);
    EXPECT_FALSE(window_->DifferencesList);
  }

  Input(controller, 3).set_name(ToCp1251("Кухня"));
  LoadController(controller);
  DialogAnswer answer(true);
  TFormDifferences* list = Compare(answer);
  ASSERT_TRUE(list);
  const std::vector<Row> expected = {{"Вход 3", "Название входа", "Кухня", Name(window_image_, 3)}};
  EXPECT_EQ(Rows(*list), expected);
  EXPECT_NE(expected[0].controller, expected[0].window);

  const int page = PageIndexOf(PageKind::kInput, 3);
  ASSERT_NE(window_->LastPage(), page);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  QTreeWidgetItem* row = list->List->topLevelItem(0);
  const QPoint at = list->List->visualItemRect(row).center();
  DoubleClick(list->List->viewport(), at);
  EXPECT_EQ(window_->LastPage(), page);
  // The list stays beside the window for the next row.
  EXPECT_TRUE(list->isVisible());
  // The page shows the window's value, which the row named.
  // The setting's own control has the focus and shows the window's value the row named.
  const auto* name_box = qobject_cast<QComboBox*>(window_->focusWidget());
  ASSERT_TRUE(name_box);
  EXPECT_EQ(name_box->objectName(), "ComboBoxSensName");
  EXPECT_EQ(name_box->currentText().trimmed(), expected[0].window.trimmed());

  // The next transfer closes the list: its values are of the past.
  DialogAnswer again(false);
  window_->CompareConf->trigger();
  EXPECT_TRUE(again.offered);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->DifferencesList; }, 2000));
}

TEST_F(DifferencesInTheWindow, BytesOfNoSettingAreSaidSo) {
  // A byte that no setting reads, in a block after the first.
  ConfigImage controller = window_image_;
  int block = -1, at = -1;
  for (int k = 1; k < kBlockCount && block < 0; ++k) {
    for (int i = 0; i < static_cast<int>(kBlockSize); ++i) {
      ConfigImage changed = controller;
      BlockBytes(changed, k)[i] ^= 0xFF;
      if (Differences(changed, controller).empty()) {
        block = k;
        at = i;
        break;
      }
    }
  }
  ASSERT_GE(block, 0) << "every byte after the first block belongs to a setting";
  BlockBytes(controller, block)[at] ^= 0xFF;
  LoadController(controller);

  DialogAnswer answer(true);
  TFormDifferences* list = Compare(answer);
  ASSERT_TRUE(list);
  EXPECT_EQ(Rows(*list), std::vector<Row>{Note(kOnlyUnsettledBytesDiffer)});
  // A note opens no page.
  const int before = window_->LastPage();
  DoubleClick(list->List->viewport(),
              list->List->visualItemRect(list->List->topLevelItem(0)).center());
  EXPECT_EQ(window_->LastPage(), before);
}

TEST_F(DifferencesInTheWindow, UnreadableBlockEndsTheListWithTheIncompleteLine) {
  ConfigImage controller = window_image_;
  Input(controller, 3).set_name(ToCp1251("Кухня"));               // block 3
  Connection(controller, 6).set_phone(ToCp1251("+74951111111"));  // block 4, never read
  LoadController(controller);
  // Two read requests a block: blocks 1 to 3 pass, every reply after them is damaged.
  Fault("badcheck cmd=02 skip=6");

  DialogAnswer answer(true);
  TFormDifferences* list = Compare(answer);
  ASSERT_TRUE(list);
  const std::vector<Row> expected = {{"Вход 3", "Название входа", "Кухня", Name(window_image_, 3)},
                                     Note(kDifferencesMayBeIncomplete)};
  EXPECT_EQ(Rows(*list), expected);
  EXPECT_EQ(list->List->topLevelItem(1)->toolTip(0),
            QStringLiteral("4-й блок не считан: Ошибка передачи данных"));
}

TEST(DifferencesList, ValuesReadAsThePagesShowThem) {
  for (const Setting& setting : SettingsCatalogue()) {
    if (setting.kind != SettingKind::kNumber || setting.unit.empty()) continue;
    EXPECT_EQ(
        TFormDifferences::ValueText(setting, {setting.min, {}}),
        QString::number(setting.min) + QLatin1Char(' ') + QString::fromStdString(setting.unit));
    return;
  }
  FAIL() << "no number with a unit in the catalogue";
}

}  // namespace
}  // namespace zt::ui
