// A FUSE file system that never answers, for the test of a stalled mount. It mounts
// itself at MOUNTPOINT in a mount namespace of its own (so no other process on the
// machine ever meets it), starts COMMAND inside that namespace, and ends with it; the
// mount goes with the namespace's last process, whatever happens to the test.
//
//   stalled_mount MOUNTPOINT COMMAND [ARGS...]
//
// Exit status: COMMAND's, or 77 when the machine cannot mount (the reason on stderr).
#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <pthread.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

// Every request is left unanswered: whoever asks waits until the connection goes.
static void never_lookup(fuse_req_t req, fuse_ino_t parent, const char *name) {
  (void)req, (void)parent, (void)name;
}
static void never_getattr(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info *fi) {
  (void)req, (void)ino, (void)fi;
}
static void never_statfs(fuse_req_t req, fuse_ino_t ino) { (void)req, (void)ino; }
static void never_opendir(fuse_req_t req, fuse_ino_t ino, struct fuse_file_info *fi) {
  (void)req, (void)ino, (void)fi;
}
static void never_access(fuse_req_t req, fuse_ino_t ino, int mask) { (void)req, (void)ino, (void)mask; }

static fuse_lowlevel_ops neverOps() {
  fuse_lowlevel_ops ops{};
  ops.lookup = never_lookup;
  ops.getattr = never_getattr;
  ops.opendir = never_opendir;
  ops.statfs = never_statfs;
  ops.access = never_access;
  return ops;
}

static int cannot(const char *what) {
  fprintf(stderr, "cannot mount a stalled file system: %s: %s\n", what, strerror(errno));
  return 77;
}

static void *serve(void *session) {
  fuse_session_loop(static_cast<struct fuse_session *>(session));
  return nullptr;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s MOUNTPOINT COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  const char *mountpoint = argv[1];
  if (unshare(CLONE_NEWNS) != 0) return cannot("unshare");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return cannot("private mounts");
  // The mount point's parent gets a tmpfs of its own, so nothing is made on the real disk.
  char parent[4096];
  snprintf(parent, sizeof parent, "%s", mountpoint);
  char *slash = strrchr(parent, '/');
  if (!slash || slash == parent) return cannot("mount point must be /DIR/NAME");
  *slash = '\0';
  mkdir(parent, 0755);
  if (mount("tmpfs", parent, "tmpfs", 0, "size=64k") != 0) return cannot("tmpfs");
  if (mkdir(mountpoint, 0755) != 0) return cannot("mkdir");

  char *fuse_argv[] = {argv[0], nullptr};
  struct fuse_args args = FUSE_ARGS_INIT(1, fuse_argv);
  static const fuse_lowlevel_ops ops = neverOps();
  struct fuse_session *se = fuse_session_new(&args, &ops, sizeof ops, nullptr);
  if (!se) return cannot("fuse_session_new");
  if (fuse_session_mount(se, mountpoint) != 0) return cannot("fuse_session_mount");
  pthread_t server;
  pthread_create(&server, nullptr, serve, se);

  const pid_t child = fork();
  if (child < 0) return cannot("fork");
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvp(argv[2], argv + 2);
    perror("exec");
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Leaving drops the connection: anything still waiting on the mount is let go.
  umount2(mountpoint, MNT_DETACH);
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}
