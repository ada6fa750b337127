/*
 * Builds the question put when a name is already taken in the target folder: its text, its answers
 * and a side-by-side view of both files. Text and answers are settled at once from
 * existingIsFolder and sameContents, while the widgets are made only when extraContent is called
 * with a parent. enterAnswer and escapeAnswer are indexes into answers, so reordering that list
 * means changing them with it.
 */
#include "ReplaceQuestion.h"

#include "TransferTexts.h"
#include "toolkit/MessageText.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>

namespace rb::transfer {

namespace {

// The locale groups the digits: 1234567 becomes "1,234,567 バイト".
QString sizeText(qint64 bytes) {
  return QLocale(QLocale::Japanese).toString(bytes) + QStringLiteral(" バイト");
}

// Falls back step by step: the card's thumbnail, the theme's icon for the file type, its generic
// icon, then the style's plain file icon. A folder without a thumbnail takes the style's folder
// icon directly.
QPixmap pictureOf(const FileCard &card, QWidget *parent) {
  if (!card.thumbnail.isNull()) return QPixmap::fromImage(card.thumbnail);
  const QStyle *style = parent->style();
  QIcon icon = style->standardIcon(card.isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
  if (!card.isFolder) {
    // MatchExtension goes by the name alone, so the file is not opened for its icon.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(card.name, QMimeDatabase::MatchExtension);
    icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon));
  }
  return icon.pixmap(48, 48);
}

// One file's column: heading, picture, name, size, time.
void addColumn(QGridLayout *grid, int column, const QString &heading, const FileCard &card, QWidget *parent) {
  auto *head = new QLabel(heading, parent);
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  grid->addWidget(head, 0, column);
  auto *picture = new QLabel(parent);
  picture->setPixmap(pictureOf(card, parent));
  picture->setFixedSize(100, 100);
  picture->setAlignment(Qt::AlignCenter);
  picture->setObjectName(QStringLiteral("picture"));
  grid->addWidget(picture, 1, column);
  auto *facts = new QLabel(parent);
  // Plain text keeps a file name that looks like markup, such as "<b>x</b>", from being rendered
  // as such.
  facts->setTextFormat(Qt::PlainText);
  QStringList lines{ShortenMiddle(card.name, 40)};
  // A folder gets a word in place of a size, and a file that does not exist shows its name alone.
  if (card.exists && !card.isFolder) lines << sizeText(card.size);
  if (card.isFolder) lines << QStringLiteral("フォルダー");
  if (card.exists)
    lines << QLocale(QLocale::Japanese).toString(card.modified, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
  facts->setText(lines.join(QLatin1Char('\n')));
  grid->addWidget(facts, 2, column, Qt::AlignTop);
}

}  // namespace

Question MakeReplaceQuestion(const QString &verb, const QString &targetFolder, const FileCard &incoming,
                             const FileCard &existing, bool sameContents, bool existingIsFolder) {
  Question q;
  q.kind = QStringLiteral("replace");
  q.icon = MessageIcon::Question;
  q.applyToAll = Captions::ApplyToAll;
  if (existingIsFolder) {
    q.text = QStringLiteral(
                 "%1先のフォルダー「%2」には「%3」という名前のフォルダーがあります。"
                 "フォルダーをファイルで置き換えることはできません。")
                 .arg(verb, targetFolder, existing.name);
    q.answers = {Captions::Skip, Captions::KeepBoth, Captions::Cancel};
    // Index 0 is Skip here, as Overwrite is not offered; in the other list Skip is index 1.
    q.enterAnswer = 0;
  } else {
    q.text = QStringLiteral("%1先のフォルダー「%2」には「%3」という名前のファイルがすでにあります。")
                 .arg(verb, targetFolder, existing.name);
    if (sameContents) q.text += QStringLiteral("\n同じ内容です。");
    q.text += QStringLiteral("\n置き換えますか？");
    q.answers = {Captions::Overwrite, Captions::Skip, Captions::KeepBoth, Captions::Cancel};
    q.enterAnswer = 1;  // the safe answer: nothing is lost
  }
  // Cancel has to stay last in both lists: index 2 of three answers, 3 of four.
  q.escapeAnswer = int(q.answers.size()) - 1;
  // Captured by copy, since the cards and texts arrive as references that may be gone when the
  // widget is built.
  q.extraContent = [=](QWidget *parent) -> QWidget * {
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    addColumn(grid, 0, QStringLiteral("%1するファイル").arg(verb), incoming, box);
    addColumn(grid, 1,
              QStringLiteral("%1先にある%2")
                  .arg(verb, existingIsFolder ? QStringLiteral("フォルダー") : QStringLiteral("ファイル")),
              existing, box);
    if (sameContents) {
      auto *same = new QLabel(QStringLiteral("同じ内容です"), box);
      same->setObjectName(QStringLiteral("sameContents"));
      // Row 3 lies below the rows 0 to 2 that addColumn fills, and spans both columns.
      grid->addWidget(same, 3, 0, 1, 2);
    }
    return box;
  };
  return q;
}

}  // namespace rb::transfer
