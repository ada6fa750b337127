#pragma once

#include <QString>
#include <memory>

// One running instance per user. The lock is held for the life of the object and
// released by the OS when the process ends, so a crashed instance never blocks a start.
namespace rb::platform {

class InstanceLock {
 public:
  explicit InstanceLock(const QString &name);
  ~InstanceLock();
  InstanceLock(const InstanceLock &) = delete;
  InstanceLock &operator=(const InstanceLock &) = delete;

  // False when another process holds the lock.
  bool acquire();

  // The file the lock is held on, for a test that waits until another process holds it.
  QString path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace rb::platform
