#pragma once

#include "ControlEvent.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The simple controls: text box, label, command button, frame, placed in twips.
namespace rb {

// Places a control at left, top with width × height, all in twips.
void MoveTw(QWidget *control, double left, double top, double width, double height);

// The program's face: the design font first, then Japanese faces that are installed.
QFont ProgramFont(double points, bool bold = false);

// Of the wanted families, the first that is installed (all of them when none is).
QStringList JapaneseFamilies(const QStringList &wanted);

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget *parent = nullptr);
  QString Text() const { return text(); }
  void setText(const QString &t) { QLineEdit::setText(t); }
};

// A label drawn without background; with AutoSize it is sized to its text.
class Label : public QLabel {
  Q_OBJECT
 public:
  Label(const QString &caption, QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString &caption);
  void setAutoSize(bool on);
  void setForeColor(const QColor &color);
  void fitToText();

 private:
  bool m_autoSize = false;
};

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(const QString &caption, QWidget *parent = nullptr);
  QString Caption() const { return text(); }
  void setCaption(const QString &caption) { setText(caption); }
 signals:
  void Click();

 private:
  ControlEvent m_click{this, [this] { emit Click(); }};
};

// A frame holding controls, drawn as an etched box without a title.
class Frame : public QFrame {
  Q_OBJECT
 public:
  explicit Frame(QWidget *parent = nullptr);
};

}  // namespace rb
