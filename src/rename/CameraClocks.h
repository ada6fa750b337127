#pragma once

#include "CameraClock.h"
#include "toolkit/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rb {
class JobDelegate;
}

namespace rb::rename {

class ClockQuestions;
class TakenDates;

// カメラの時計合わせ as the window asks for it: the right list's folder and files, and the
// corrections as they stand.
struct ClockAdjustRequest {
  QString folder;
  std::vector<QByteArray> names;  // every listed file, native
  ClockCorrections corrections;
};

// What the window writes back: the corrections after OK (nothing where the user left
// them as they were, or nothing was asked), or what stopped it.
struct ClockAdjustResult {
  std::optional<ClockCorrections> corrections;
  std::optional<Failure> failure;
};

// Reads the cameras of the files through the window's readers (the same dates the rename
// reads, kept for the session), asks for the corrections through the seam and checks
// them. The window's input waits meanwhile; nothing is written to the pictures.
class CameraClocks {
 public:
  CameraClocks(JobDelegate &ui, TakenDates &dates, ClockQuestions &questions)
      : m_ui(ui), m_dates(dates), m_questions(questions) {}

  ClockAdjustResult Adjust(const ClockAdjustRequest &request);

 private:
  JobDelegate &m_ui;
  TakenDates &m_dates;
  ClockQuestions &m_questions;
};

}  // namespace rb::rename
