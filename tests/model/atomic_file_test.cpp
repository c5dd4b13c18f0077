// Saving over what already stands at the target's name: links, permissions, owners and things
// that are no files. Each case is saved once by root and once by an ordinary user, since
// permissions bind only the latter.
#include "model/atomic_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "temp_dir.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Longer than the new bytes, so a file written in place must also be cut to length.
constexpr std::string_view kOld = "the old contents, longer than the new ones";
// Shorter than kOld. A file written in place must end up exactly this long.
constexpr std::string_view kNew = "new contents";

// The user and group a process runs as, or that owns a file.
struct Who {
  uid_t uid;
  gid_t gid;
};

// The ids of the "nobody" account. Fixed ids are the fallback when the system has no entry for
// that name.
Who Nobody() {
  const passwd* pw = ::getpwnam("nobody");
  return pw != nullptr ? Who{pw->pw_uid, pw->pw_gid} : Who{65534, 65534};
}

// One case's folder. The test's own process sets it up; everything in it belongs to the saver
// unless a case says otherwise.
class Scene {
 public:
  // Creates the case's folder and gives it to the saver, so the saver's own permissions decide
  // what it may do there.
  Scene(std::string folder, Who saver, std::optional<Who> other)
      : folder_(std::move(folder)), saver_(saver), other_(other) {
    fs::create_directory(folder_);
    Own(folder_);
  }
  // Joins a name to the case folder. The name may hold slashes, as in "real/a.cnt".
  std::string operator/(std::string_view name) const { return folder_ + "/" + std::string(name); }
  const std::string& folder() const { return folder_; }
  const Who& saver() const { return saver_; }
  const std::optional<Who>& other() const { return other_; }
  bool saver_is_root() const { return saver_.uid == 0; }

  // Only root can give a path to another user, so ownership changes only under root. Otherwise
  // everything already belongs to the running user, who is also the saver. lchown changes a link
  // itself and leaves its target alone.
  void Own(const std::string& path) const {
    if (::geteuid() == 0) {
      EXPECT_EQ(::lchown(path.c_str(), saver_.uid, saver_.gid), 0) << path;
    }
  }
  // Creates a file holding kOld, owned by the saver. The mode is set after the write, so a
  // read-only mode such as 0444 does not stop the old contents from being written.
  std::string File(std::string_view name, mode_t mode) const {
    const std::string path = *this / name;
    WriteFile(path, kOld);
    Own(path);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  std::string Folder(std::string_view name, mode_t mode = 0755) const {
    const std::string path = *this / name;
    EXPECT_TRUE(fs::create_directory(path)) << path;
    Own(path);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    return path;
  }
  // The link text is stored exactly as given. A relative target such as "a.cnt" resolves against
  // the link's own folder.
  std::string Link(std::string_view name, const std::string& to) const {
    const std::string path = *this / name;
    EXPECT_EQ(::symlink(to.c_str(), path.c_str()), 0) << path;
    Own(path);
    return path;
  }

 private:
  std::string folder_;
  Who saver_;
  std::optional<Who> other_;
};

// Uses lstat, so a link reports about itself and not about its target.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The error_code overload does not throw. A path that is not a link gives an empty string.
std::string LinkText(const std::string& path) {
  std::error_code error;
  return fs::read_symlink(path, error).string();
}

enum class Expect { kSaved, kRefused, kSavedOnlyByRoot };

struct Case {
  const char* name;
  bool needs_other_user;
  // Sets the scene up and returns the name to save under.
  std::string (*setup)(const Scene&);
  Expect expect;
  void (*check)(const Scene&, bool saved);
};

// Each row is prepared by the test process and saved by the child as the saver. The check then
// runs in the test process and is told whether the save succeeded.
const Case kCases[] = {
    {"new file", false, [](const Scene& s) { return s / "a.cnt"; }, Expect::kSaved,
     [](const Scene& s, bool) { EXPECT_EQ(ReadFile(s / "a.cnt"), kNew); }},
    {"replaced file keeps its permission bits", false,
     [](const Scene& s) { return s.File("a.cnt", 0604); }, Expect::kSaved,
     [](const Scene& s, bool) {
       EXPECT_EQ(ReadFile(s / "a.cnt"), kNew);
       EXPECT_EQ(StatOf(s / "a.cnt").st_mode & 07777, 0604U);
     }},
    {"read-only file", false, [](const Scene& s) { return s.File("a.cnt", 0444); },
     Expect::kRefused,
     [](const Scene& s, bool) {
       EXPECT_EQ(ReadFile(s / "a.cnt"), kOld);
       EXPECT_EQ(StatOf(s / "a.cnt").st_mode & 07777, 0444U);
     }},
    {"chain of links, absolute then relative to its own folder", false,
     [](const Scene& s) {
       s.Folder("real");
       s.File("real/a.cnt", 0640);
       s.Link("real/link.cnt", "a.cnt");
       return s.Link("outer.cnt", s / "real/link.cnt");
     },
     Expect::kSaved,
     [](const Scene& s, bool) {
       EXPECT_EQ(ReadFile(s / "real/a.cnt"), kNew);
       EXPECT_EQ(StatOf(s / "real/a.cnt").st_mode & 07777, 0640U);
       // Both links keep their text, so the save went through the chain to the real file and left
       // the links in place.
       EXPECT_EQ(LinkText(s / "outer.cnt"), s / "real/link.cnt");
       EXPECT_EQ(LinkText(s / "real/link.cnt"), "a.cnt");
     }},
    {"link to a file not there yet", false,
     [](const Scene& s) { return s.Link("link.cnt", "later.cnt"); }, Expect::kSaved,
     [](const Scene& s, bool) {
       EXPECT_EQ(LinkText(s / "link.cnt"), "later.cnt");
       // Saving through a dangling link creates the file the link names, not a file in place of
       // the link.
       EXPECT_EQ(ReadFile(s / "later.cnt"), kNew);
     }},
    {"hard link", false,
     [](const Scene& s) {
       const std::string first = s.File("a.cnt", 0644);
       EXPECT_EQ(::link(first.c_str(), (s / "b.cnt").c_str()), 0);
       return s / "b.cnt";
     },
     Expect::kSaved,
     [](const Scene& s, bool) {
       EXPECT_EQ(ReadFile(s / "a.cnt"), kNew);
       EXPECT_EQ(ReadFile(s / "b.cnt"), kNew);
       // Same inode and still two links means the shared file was rewritten, not replaced by a new
       // one under one of the names.
       EXPECT_EQ(StatOf(s / "a.cnt").st_ino, StatOf(s / "b.cnt").st_ino);
       EXPECT_EQ(StatOf(s / "a.cnt").st_nlink, 2U);
     }},
    {"folder", false, [](const Scene& s) { return s.Folder("a.cnt"); }, Expect::kRefused,
     [](const Scene& s, bool) { EXPECT_TRUE(S_ISDIR(StatOf(s / "a.cnt").st_mode)); }},
    {"pipe", false,
     [](const Scene& s) {
       EXPECT_EQ(::mkfifo((s / "a.cnt").c_str(), 0666), 0);
       s.Own(s / "a.cnt");
       return s / "a.cnt";
     },
     Expect::kRefused,
     [](const Scene& s, bool) { EXPECT_TRUE(S_ISFIFO(StatOf(s / "a.cnt").st_mode)); }},
    {"link to a device", false, [](const Scene& s) { return s.Link("a.cnt", "/dev/null"); },
     Expect::kRefused,
     [](const Scene& s, bool) {
       EXPECT_EQ(LinkText(s / "a.cnt"), "/dev/null");
       EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
     }},
    {"read-only folder holding a writable file", false,
     [](const Scene& s) {
       // The file is writable but the folder is not, so no new entry can be made beside it. The
       // case still expects an ordinary user to save.
       const std::string path = s.File("a.cnt", 0644);
       EXPECT_EQ(::chmod(s.folder().c_str(), 0555), 0);
       return path;
     },
     Expect::kSaved, [](const Scene& s, bool) { EXPECT_EQ(ReadFile(s / "a.cnt"), kNew); }},
    {"read-only folder without the file", false,
     [](const Scene& s) {
       // With nothing to write into and no way to add an entry, only root, whom folder permissions
       // do not bind, can create the file.
       EXPECT_EQ(::chmod(s.folder().c_str(), 0555), 0);
       return s / "a.cnt";
     },
     Expect::kSavedOnlyByRoot,
     [](const Scene& s, bool saved) {
       if (saved) {
         EXPECT_EQ(ReadFile(s / "a.cnt"), kNew);
       }
       if (!saved) {
         EXPECT_FALSE(fs::exists(s / "a.cnt"));
       }
     }},
    {"another user's file shared through the group", true,
     [](const Scene& s) {
       const std::string path = s.File("a.cnt", 0664);
       // The file belongs to the other user but carries the saver's group, so the saver can write
       // it only through the group bits. The mode is set again after the owner changes.
       EXPECT_EQ(::chown(path.c_str(), s.other()->uid, s.saver().gid), 0);
       EXPECT_EQ(::chmod(path.c_str(), 0664), 0);
       return path;
     },
     Expect::kSaved,
     [](const Scene& s, bool) {
       const struct stat st = StatOf(s / "a.cnt");
       EXPECT_EQ(ReadFile(s / "a.cnt"), kNew);
       EXPECT_EQ(st.st_uid, s.other()->uid);
       EXPECT_EQ(st.st_gid, s.saver().gid);
       EXPECT_EQ(st.st_mode & 07777, 0664U);
     }},
};

// Both flags come from the child's exit code. Bit value 2 means the check refused, and bit value 1
// means the save failed.
struct Outcome {
  bool checked;  // CheckFileWritable let it through
  bool saved;
};

// Checks and saves in a child process that runs as `saver`; nullopt when the child could not
// become the saver.
std::optional<Outcome> SaveAs(const Who& saver, const std::string& path) {
  // The saving runs in a child, so dropping to another user does not change the test process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Supplementary groups go first, then the group, then the user. Once the user id is no longer
    // root, the group calls would fail. Exit code 77 tells the parent the switch failed. Outcome
    // codes reach only 3, so they cannot be mistaken for it.
    if (saver.uid != ::geteuid()) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(saver.gid) != 0 || ::setuid(saver.uid) != 0) {
        ::_exit(77);
      }
    }
    // For example, a check that passes with a write that fails exits with 1, which reads back as
    // checked=true and saved=false.
    const int checked = CheckFileWritable(path) == 0 ? 0 : 2;
    ::_exit(checked | (WriteFileAtomically(path, kNew) == 0 ? 0 : 1));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal also counts as unable to report.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) return std::nullopt;
  return Outcome{(WEXITSTATUS(status) & 2) == 0, (WEXITSTATUS(status) & 1) == 0};
}

// Every save leaves the folders as it found them, but for the target.
void ExpectNoTemporaryLeft(const std::string& folder) {
  // Looks for the temporary name prefix anywhere under the case folder, in subfolders too.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".zt4410-save-"), std::string::npos)
        << entry.path();
  }
}

void RunCases(Who saver, std::optional<Who> other) {
  // Each case gets its own subfolder "caseN". The index grows only for cases that actually run.
  TempDir dir;
  // The saver must reach the cases' folders.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Only root can hand a file to another user, so without a second user the group case is
    // skipped.
    if (c.needs_other_user && !other) {
      std::cout << "[ SKIPPED  ] " << c.name << ": making another user's file needs root\n";
      continue;
    }
    const Scene scene(dir / ("case" + std::to_string(index++)), saver, other);
    const std::string path = c.setup(scene);
    const std::optional<Outcome> outcome = SaveAs(saver, path);
    ASSERT_TRUE(outcome.has_value()) << "cannot save as uid " << saver.uid;
    // A kSavedOnlyByRoot case counts as saved only when the saver is root.
    const bool expected = c.expect == Expect::kSaved ||
                          (c.expect == Expect::kSavedOnlyByRoot && scene.saver_is_root());
    EXPECT_EQ(outcome->saved, expected);
    // The check beforehand (`zt4410 read` makes it) foresees the save.
    EXPECT_EQ(outcome->checked, outcome->saved);
    // Folder permissions are restored only after the check, so the check sees the folder exactly
    // as the save left it.
    c.check(scene, outcome->saved);
    ::chmod(scene.folder().c_str(), 0755);
    ExpectNoTemporaryLeft(scene.folder());
  }
}

TEST(CarefulSave, AsRoot) {
  // AsRoot is skipped unless the test runs as root, because only root can switch to another user.
  if (::geteuid() != 0) GTEST_SKIP() << "the tests do not run as root here";
  RunCases(Who{0, 0}, Nobody());
}

TEST(CarefulSave, AsAnOrdinaryUser) {
  // Under root the saver is "nobody" and root serves as the other user. Otherwise the test runs as
  // itself with no second user, so the group case is skipped.
  if (::geteuid() == 0) {
    RunCases(Nobody(), Who{0, 0});
  } else {
    RunCases(Who{::geteuid(), ::getegid()}, std::nullopt);
  }
}

}  // namespace
}  // namespace zt
