#include "MessageDialog.h"

#include "MessageSink.h"
#include "MessageText.h"
#include "ProgramFont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace rb {

namespace {

constexpr int MaxTitleChars = 80;

QStyle::StandardPixmap pixmapOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Question:
      return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::Information:
      return QStyle::SP_MessageBoxInformation;
    case MessageIcon::None:
      break;
  }
  return QStyle::SP_CustomBase;
}

QRect availableFor(const QWidget *parent) {
  const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The key that presses a button when typed alone: the letter after "&".
int accessKeyOf(const QString &caption) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
  return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

// The widest line of the text laid out at the document's width.
int widestLine(QTextDocument *doc) {
  doc->size();  // lays the text out
  qreal widest = 0;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QTextLayout *layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i)
      widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
  }
  return int(std::ceil(widest));
}

}  // namespace

MessageDialog::MessageDialog(QWidget *parent, const Question &question)
    : QDialog(parent), m_question(question), m_chosen(question.escapeIndex()) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ShortenMiddle(question.title.isEmpty() ? ProgramTitle() : question.title, MaxTitleChars));
  setFont(ProgramFont(9));
  const QRect screen = availableFor(parent);

  auto *grid = new QGridLayout(this);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(16, 16, 16, 12);

  int column = 0;
  if (question.icon != MessageIcon::None) {
    auto *icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmapOf(question.icon), nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    column = 1;
  }

  // A read-only text view rather than a label: it wraps a name with no break in it and
  // scrolls a text taller than the screen allows.
  m_text = new QTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setFrameShape(QFrame::NoFrame);
  m_text->setFocusPolicy(Qt::NoFocus);
  m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_text->viewport()->setAutoFillBackground(false);
  m_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  m_text->document()->setDocumentMargin(0);
  m_text->setPlainText(FitMessageText(question.text));
  const int maxWidth = qMin(560, screen.width() * 3 / 5);
  const int maxHeight = screen.height() / 2;
  // Measured on a copy: the view lays its own document out at its current width.
  const std::unique_ptr<QTextDocument> doc(m_text->document()->clone());
  doc->setDefaultFont(m_text->font());
  QTextOption wrap = doc->defaultTextOption();
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(wrap);
  doc->setTextWidth(maxWidth);
  const int width = qBound(120, widestLine(doc.get()) + 1, maxWidth);
  doc->setTextWidth(width);
  const int height = int(std::ceil(doc->size().height()));
  const bool scrolls = height > maxHeight;
  const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
  m_text->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  m_text->setFixedSize(width + bar, qMin(height, maxHeight));
  grid->addWidget(m_text, 0, column);

  int row = 1;
  if (question.extraContent) {
    if (QWidget *extra = question.extraContent(this)) grid->addWidget(extra, row++, column);
  }
  if (!question.applyToAll.isEmpty()) {
    m_applyToAll = new QCheckBox(question.applyToAll, this);
    grid->addWidget(m_applyToAll, row++, column);
  }

  auto *answers = new QHBoxLayout;
  answers->addStretch(1);
  for (int i = 0; i < question.answers.size(); ++i) {
    auto *b = new QPushButton(question.answers.at(i), this);
    b->setAutoDefault(true);
    b->setMinimumWidth(qMax(b->sizeHint().width(), 88));
    connect(b, &QPushButton::clicked, this, [this, i] { choose(i); });
    answers->addWidget(b);
    m_buttons << b;
  }
  answers->addStretch(1);
  grid->addLayout(answers, row, 0, 1, column + 1);

  if (QPushButton *enter = m_buttons.value(question.enterAnswer)) {
    enter->setDefault(true);
    enter->setFocus(Qt::OtherFocusReason);
  }
  fitOnScreen();
}

// The parts are already bounded; what an extra content adds is bounded here. The size is
// fixed before the first show, while no platform window exists to be told of it.
void MessageDialog::fitOnScreen() {
  const QRect screen = availableFor(parentWidget());
  const QSize frame(16, 40);  // room for the window frame and title, which exist only once shown
  setFixedSize(sizeHint().boundedTo(screen.size() - frame));
}

void MessageDialog::choose(int index) {
  m_chosen = index;
  done(QDialog::Accepted);
}

void MessageDialog::reject() {
  m_chosen = m_question.escapeIndex();
  QDialog::reject();
}

void MessageDialog::keyPressEvent(QKeyEvent *event) {
  if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
    const int key = event->key();
    for (QPushButton *b : m_buttons) {
      if (key && accessKeyOf(b->text()) == key) {
        b->click();
        return;
      }
    }
    if (m_applyToAll && key && accessKeyOf(m_applyToAll->text()) == key) {
      m_applyToAll->toggle();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

Reply MessageDialog::reply() const {
  Reply r;
  r.index = m_chosen;
  r.answer = m_question.answers.value(m_chosen);
  r.applyToAll = m_applyToAll && m_applyToAll->isChecked();
  return r;
}

}  // namespace rb
