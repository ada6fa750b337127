#pragma once

#include <QString>

class QWidget;

// Message boxes: the program's one way to tell the user something and wait.
// Windows receive a sink at construction, so tests can record what would be shown.
namespace rb {

enum class MessageIcon { None, Warning };

inline const QString &ProgramTitle() {
  static const QString title = QStringLiteral("Renbanker");
  return title;
}

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // An OK-only message box; returns when the user has closed it. An empty title
  // shows the program's title.
  virtual void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) = 0;
};

// The real message box.
class QtMessageSink final : public MessageSink {
 public:
  void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) override;
};

}  // namespace rb
