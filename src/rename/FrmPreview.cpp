#include "FrmPreview.h"

#include "BatchRename.h"
#include "PreviewModel.h"
#include "toolkit/CommandButton.h"
#include "toolkit/ProgramFont.h"
#include "toolkit/Window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace rb::rename {

namespace {

QString summaryOf(const PreviewModel &model) {
  const RenamePlan &plan = model.plan();
  if (model.refusedRows() > 0)
    return QStringLiteral(
               "赤で示した %1 "
               "個のファイルは、理由の欄のとおり名前を変更できないため、このままでは変換できません。")
        .arg(model.refusedRows());
  if (plan.failure && plan.steps.empty() && !plan.nextStart)
    return QStringLiteral("このままでは変換できません：%1").arg(plan.failure->description());
  QString text =
      model.rowCount() == 0 ? QStringLiteral("選択されたファイルはありません。")
      : plan.mode == RenameMode::TwoPhase
          ? QStringLiteral(
                "%1 個のファイルの名前を変更します（すべてのファイルを、いったん一時的な名前にしてから"
                "新しい名前にします）。")
                .arg(model.rowCount())
          : QStringLiteral("%1 個のファイルの名前を変更します。").arg(model.rowCount());
  if (model.days() > 0)
    text += QStringLiteral("\n撮影日ごとに番号を振り直します（%1 日、日の変わり目で色を変えています）。")
                .arg(model.days());
  if (plan.failure) text += QStringLiteral("\nただし、%1").arg(plan.failure->description());
  return text;
}

}  // namespace

FrmPreview::FrmPreview(QWidget *mainWindow, PreparedRun &&run, std::function<void()> rename)
    : QDialog(mainWindow), m_mainWindow(mainWindow), m_rename(std::move(rename)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("変換のプレビュー"));
  setWindowModality(Qt::WindowModal);
  setFont(ProgramFont(9));
  // The model keeps the plan: a run of 30,000 files is not copied row by row, nor taken
  // apart, while the window opens.
  m_model = new PreviewModel(std::move(run.request), std::move(run.plan), this);
  const RenamePlan &plan = m_model->plan();

  LblSummary = new QLabel(summaryOf(*m_model), this);
  LblSummary->setWordWrap(true);
  ListPreview = new QTreeView(this);
  ListPreview->setRootIsDecorated(false);
  ListPreview->setUniformRowHeights(true);  // rows laid out by count, not one by one
  ListPreview->setItemsExpandable(false);
  ListPreview->setAllColumnsShowFocus(true);
  ListPreview->setSelectionMode(QAbstractItemView::NoSelection);
  ListPreview->setModel(m_model);
  ListPreview->header()->setStretchLastSection(true);
  ListPreview->setColumnWidth(PreviewModel::OldName, 200);
  ListPreview->setColumnWidth(PreviewModel::NewName, 200);
  ListPreview->setColumnWidth(PreviewModel::Date, 150);
  ListPreview->setColumnWidth(PreviewModel::DateKind, 70);
  ListPreview->setColumnHidden(PreviewModel::Date, !m_model->showsDates());
  ListPreview->setColumnHidden(PreviewModel::DateKind, !m_model->showsDates());

  CmdHenkan = new CommandButton(QStringLiteral("変換"), this);
  CmdClose = new CommandButton(QStringLiteral("閉じる"), this);
  const bool runnable =
      m_model->refusedRows() == 0 && !(plan.failure && plan.steps.empty() && !plan.nextStart);
  CmdHenkan->setEnabled(runnable);
  CmdClose->setDefault(true);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CmdHenkan);
  buttons->addWidget(CmdClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LblSummary);
  layout->addWidget(ListPreview, 1);
  layout->addLayout(buttons);
  // The date columns get room of their own, so the reasons stay in sight.
  resize(m_model->showsDates() ? 900 : 680, 440);

  connect(CmdHenkan, &CommandButton::Click, this, &FrmPreview::CmdHenkan_Click);
  connect(CmdClose, &CommandButton::Click, this, &FrmPreview::CmdClose_Click);
}

void FrmPreview::Form_Load() { CenterOverMainWindow(this, m_mainWindow); }

void FrmPreview::CmdHenkan_Click() {
  // The window goes first: the run is the main window's, as if its own button was pressed.
  const std::function<void()> rename = m_rename;
  close();
  if (rename) rename();
}

void FrmPreview::CmdClose_Click() { close(); }

}  // namespace rb::rename
