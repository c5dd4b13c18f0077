/*
 * Builds a non-modal list of the settings whose values differ between the controller's reading and
 * the window's image, one row per setting. Each row keeps its page index in the page column and
 * the setting's label in the setting column, both under one data role. RowActivated reads them
 * back and emits PageRequested. Note rows carry no such data, so activating one does nothing.
 */
#include "ui/differences_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/page_table.h"
#include "ui/read_data.h"

namespace zt::ui {
namespace {

// One role number serves two columns: the page index in kPageColumn and the label in
// kSettingColumn.
constexpr int kPageRole = Qt::UserRole;

QString Utf8(const std::string& text) {
  // Passes the length explicitly, so the whole std::string is converted, not just the part up to a
  // zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString TFormDifferences::ValueText(const Setting& setting, const SettingValue& value) {
  QString text = Utf8(setting.DisplayText(value));
  // A unit is appended only to numbers that have one. For example, a text "30" with the unit "s"
  // becomes "30 s", while a text setting stays as it is.
  if (setting.kind == SettingKind::kNumber && !setting.unit.empty()) {
    text += QLatin1Char(' ') + Utf8(setting.unit);
  }
  return text;
}

int TFormDifferences::RowPage(const QTreeWidgetItem* row) {
  // A null row, or a note row (which never gets this data), yields kNoPage.
  const QVariant page = row ? row->data(kPageColumn, kPageRole) : QVariant();
  return page.isValid() ? page.toInt() : kNoPage;
}

TFormDifferences::TFormDifferences(const ControllerReading& controller, const ConfigImage& window,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Различия"));
  setObjectName(QStringLiteral("FormDifferences"));
  // A list to work through beside the window, not a question that holds it.
  setModal(false);
  // The dialog deletes itself when closed, so a pointer kept to it is no longer valid after that.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(560, 300);

  Hint = new QLabel(QStringLiteral("Двойной щелчок по строке открывает страницу настройки."), this);
  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("DifferencesList"));
  List->setColumnCount(kColumnCount);
  List->setHeaderLabels({QStringLiteral("Страница"), QStringLiteral("Настройка"),
                         QStringLiteral("В контроллере"), QStringLiteral("В окне")});
  List->setRootIsDecorated(false);
  List->setUniformRowHeights(true);
  List->setAllColumnsShowFocus(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Hint);
  layout->addWidget(List);

  // The differences are computed once here, and the list does not follow later edits in the
  // window.
  const std::vector<Difference> differences = Differences(controller.image, window);
  for (const Difference& d : differences) {
    const Setting& setting = *d.setting;
    auto* row = new QTreeWidgetItem(List);
    row->setText(kPageColumn, QString::fromUtf8(kPages[setting.page].caption));
    row->setText(kSettingColumn, Utf8(setting.Title()));
    row->setText(kControllerColumn, ValueText(setting, d.first));
    row->setText(kWindowColumn, ValueText(setting, d.second));
    row->setData(kPageColumn, kPageRole, setting.page);
    // The label alone, as the page shows it: the window looks the control up by it.
    row->setData(kSettingColumn, kPageRole, Utf8(setting.label));
  }
  // Sized by the settings' rows: the notes span the columns.
  for (int c = 0; c < kColumnCount; ++c) List->resizeColumnToContents(c);
  // A complete reading with no differing setting gets the unsettled-bytes note.
  if (controller.Whole() && differences.empty()) {
    AddNote(QString::fromUtf8(kOnlyUnsettledBytesDiffer));
  }
  // A partial reading gets the possibly-incomplete note instead; its tooltip names the unread
  // block and the failure. The two notes never appear together.
  if (!controller.Whole()) {
    AddNote(QString::fromUtf8(kDifferencesMayBeIncomplete),
            QStringLiteral("%1-й блок не считан: %2")
                .arg(controller.unread_block)
                .arg(FromWire(controller.failure)));
  }
  // With no setting rows there is nothing to double-click, so the hint would mislead.
  if (differences.empty()) Hint->hide();
  // The first row is selected even when it is a note, so the keyboard has a starting point.
  if (QTreeWidgetItem* first = List->topLevelItem(0)) List->setCurrentItem(first);

  // itemActivated covers a double click and Enter, as the platform defines activation.
  connect(List, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* row, int) { RowActivated(row); });
}

void TFormDifferences::AddNote(const QString& text, const QString& tip) {
  auto* row = new QTreeWidgetItem(List);
  row->setText(kPageColumn, text);
  row->setToolTip(kPageColumn, tip);
  // A note opens no page and is not a choice of its own.
  row->setFlags(Qt::ItemIsEnabled);
  // Spanning all columns lets a note's long text show in full, since the columns were sized to the
  // setting rows.
  row->setFirstColumnSpanned(true);
}

void TFormDifferences::RowActivated(QTreeWidgetItem* row) {
  const int page = RowPage(row);
  if (page == kNoPage) return;
  // The label is the one stored at construction, which is what the window uses to find the control
  // on the page.
  emit PageRequested(page, row->data(kSettingColumn, kPageRole).toString());
}

}  // namespace zt::ui
