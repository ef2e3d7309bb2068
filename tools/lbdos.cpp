// lbdos: creates, shows and changes a machine, and runs programs on it. One table of
// subcommands; arguments are checked by the handlers and every error is reported here.
#include "tools/lbdos.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/keyscript.h"
#include "tools/lbdos_out.h"

namespace lb::tools {
namespace {

// One row drives dispatch, the list of subcommands, the help of a single one and the usage printed
// after a UsageError, so a new subcommand needs only its handler and a row here.
struct Subcommand {
  const char* name;
  int (*handler)(const Context&, const Args&);
  const char* help;   // one line for the list
  const char* usage;  // the forms, one a line
};

// The order of the rows is the order in which the list prints them. Each usage text ends its last
// line with a line end, because it is printed as it stands with nothing added after it.
constexpr Subcommand kSubcommands[] = {
    {"init", CmdInit, "create a new machine with the defaults", "lbdos init [--force]\n"},
    {"install", CmdInstall, "link the built programs into C:\\LB, or one program at a DOS path",
     "lbdos install [--force]\n"
     "lbdos install [--force] HOSTEXE DOSPATH\n"
     "          a file that is not a program link is left as it is; --force replaces it\n"},
    {"env", CmdEnv, "list or change the master environment",
     "lbdos env                  NAME=value a line, as stored\n"
     "lbdos env set NAME VALUE\n"
     "lbdos env unset NAME\n"
     "lbdos env raw              hex dump of the whole block\n"},
    {"mem", CmdMem, "show the memory control block chain", "lbdos mem\n"},
    {"cd", CmdCd, "show or set the current drive and directory", "lbdos cd [X:][\\DIR...]\n"},
    {"drive", CmdDrive, "add, change or remove a drive",
     "lbdos drive X: fixed|ram|cartridge\n"
     "lbdos drive X: floppy 160K|180K|320K|360K|720K|1.2M|1.44M|2.88M\n"
     "lbdos drive X: map Y:\\DIR\n"
     "lbdos drive X: none\n"
     "lbdos drive X: free BYTES|auto\n"
     "lbdos drive X: label LABEL|none\n"},
    {"floppy", CmdFloppy, "insert, eject or label a diskette",
     "lbdos floppy X: insert [--format F] [--label L] [--blank] [--unreadable|--protected]\n"
     "lbdos floppy X: eject\n"
     "lbdos floppy X: label LABEL|none\n"
     "          while a program waits for a key at a terminal (the prompt of lbdos shell too),\n"
     "          the diskette changes under it, as a user changes a real one\n"},
    {"set", CmdSet, "change a machine setting",
     "lbdos set screen COLSxROWS          columns 40 to 132, rows 12 to 60\n"
     "lbdos set adapter mono|herc|cga|mcga|ega|vga\n"
     "lbdos set mouse on|off\n"
     "lbdos set clock fixed \"YYYY-MM-DD HH:MM:SS\"|host\n"
     "lbdos set dos X.Y\n"
     "lbdos set envsize BYTES             the master environment, 160 to 32768\n"
     "lbdos set envslack BYTES            room in each program's environment copy\n"
     "lbdos set lpt1 ready|offline|nopaper|unplugged\n"
     "lbdos set heap BYTES|all\n"
     "lbdos set break on|off\n"
     "lbdos set herc retrace|lightpen|graphics on|off\n"
     "          lpt1 changes under a program that waits for a key at a terminal (the\n"
     "          prompt of lbdos shell too), as a user's printer does; the others wait\n"
     "          for a run that holds the machine to end, and the runs after it take them\n"},
    {"screen", CmdScreen, "show the screen as text, or with attributes",
     "lbdos screen [--attrs]\n"},
    {"run", CmdRun, "run a program of the machine and exit with its status",
     "lbdos run [--keys SCRIPT] [--keys-file FILE] PROGRAM [ARGS...] [--keys SCRIPT]\n"
     "          PROGRAM is a DOS path, or a name looked up in the current directory\n"
     "          and along PATH (.COM, .EXE); after -- every word goes to the program\n"},
    {"shell", CmdShell, "open the prompt of the machine's command interpreter, or run one line",
     "lbdos shell [--keys SCRIPT|--keys-file FILE] [-c \"COMMAND LINE\"]\n"},
    {"boot", CmdBoot, "start the machine afresh and run C:\\AUTOEXEC.BAT, then the prompt",
     "lbdos boot [--keys SCRIPT|--keys-file FILE]\n"},
};

// The match is exact and minds case: "env" is found, "ENV" is not. The pointer leads into the
// constant table, so it stays valid; null means no such subcommand, which Main turns into status
// 2.
const Subcommand* FindSubcommand(std::string_view name) {
  for (const auto& s : kSubcommands)
    if (name == s.name) return &s;
  return nullptr;
}

void PrintOverview(Out& os) {
  os << "usage: lbdos [--machine DIR] [SUBCOMMAND [ARGS...]]\n\n"
        "The machine is DIR, else LB_MACHINE, else "
     << "~/.local/share/lanternbrook/machine.\n"
        "Without a subcommand lbdos shows the machine.\n\nSubcommands:\n";
  for (const auto& s : kSubcommands) {
    // Padding to 10 characters lines up the help texts. resize would also cut a longer name; the
    // longest here, "install", has 7 letters.
    std::string name = s.name;
    name.resize(10, ' ');
    os << "  " << name << s.help << '\n';
  }
  os << "\n'lbdos SUBCOMMAND --help' shows its forms.\n\n" << platform::keyscript::Notation();
  if (!platform::keyscript::Notation().ends_with('\n')) os << '\n';
}

}  // namespace

std::filesystem::path SelfDir(const Context& ctx) {
  char self[4096];
  // readlink adds no terminating zero and cuts a long path without an error. The string is
  // therefore built from the returned length, and a result that fills all 4096 bytes counts as
  // possibly cut and falls back to argv[0], as a failed call does.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
  std::error_code ec;
  if (n <= 0 || std::size_t(n) == sizeof self)
    return std::filesystem::absolute(ctx.argv0, ec).parent_path();
  return std::filesystem::path(std::string(self, std::size_t(n))).parent_path();
}

namespace {

// Works in three stages: the options of lbdos itself, the choice of a handler, then the call with
// every exception turned into a message and a status. Status 2 stands for a wrong command line and
// 1 for a refused or failed request; otherwise the handler's return value is the status.
int Main(int argc, char** argv) {
  Context ctx;
  ctx.argv0 = argv[0];
  Args args(argv + 1, argv + argc);
  std::optional<std::filesystem::path> machine_arg;

  // Options of lbdos itself come before the subcommand.
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    // Both forms end up in machine_arg. "--machine=" is 10 characters long, so "--machine=/tmp/m"
    // yields "/tmp/m", while a final "--machine" without a value, or "--machine=" alone, yields an
    // empty string and is refused below. The word after "--machine" is taken whatever it looks
    // like, and when the option is repeated the last one wins.
    if (args[i] == "--machine" || args[i].starts_with("--machine=")) {
      if (args[i] == "--machine" && i + 1 < args.size())
        machine_arg = args[++i];
      else
        machine_arg = args[i].size() > 10 ? args[i].substr(10) : "";
      if (machine_arg->empty()) {
        cerr << "lbdos: --machine needs a folder\n";
        return 2;
      }
    } else if (args[i] == "--help" || args[i] == "-h") {
      PrintOverview(cout);
      return 0;
    } else {
      // The first word that is no option of lbdos ends the loop, so a later --machine is left to
      // the subcommand.
      break;
    }
  }
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i));

  // These defaults hold when no word is left after the options: CmdShow then runs with empty
  // arguments, and errors are reported under plain "lbdos".
  int (*handler)(const Context&, const Args&) = CmdShow;
  const char* usage = "lbdos [--machine DIR]\n";
  std::string name = "lbdos";
  if (!args.empty()) {
    const Subcommand* sub = FindSubcommand(args[0]);
    if (!sub) {
      cerr << "lbdos: no subcommand '" << args[0] << "' (lbdos --help lists them)\n";
      return 2;
    }
    handler = sub->handler;
    usage = sub->usage;
    name = std::string("lbdos ") + sub->name;
    // Handlers get only what follows the subcommand's name: for "lbdos env set A B" args[0] is
    // "set".
    args.erase(args.begin());
    // `run` passes its program's arguments on untouched.
    bool is_run = std::string_view(sub->name) == "run";
    // Help is asked for by the first or the last word, but for run by the first alone: "lbdos run
    // PROG --help" hands --help to PROG. This comes before the machine folder is worked out, so
    // help needs no machine.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" ||
                          (!is_run && (args.back() == "--help" || args.back() == "-h")))) {
      cout << sub->help << "\n\nusage:\n" << usage;
      if (is_run) cout << '\n' << platform::keyscript::Notation();
      return 0;
    }
  }

  // The handlers below are tried from top to bottom. UsageError and CommandError both derive from
  // std::runtime_error, so std::exception has to stay last; placed earlier it would catch them
  // too, and a usage error would lose its usage text and its status 2.
  try {
    // Worked out inside the try, so that a failure to find the folder is reported like any other
    // error. A relative folder is resolved against the current directory of the host.
    ctx.machine =
        machine_arg ? std::filesystem::absolute(*machine_arg) : platform::DefaultMachineFolder();
    return handler(ctx, args);
  } catch (const UsageError& e) {
    cerr << name << ": " << e.what() << "\nusage:\n" << usage;
    return 2;
  } catch (const CommandError& e) {
    cerr << name << ": " << e.what() << '\n';
    return 1;
  } catch (const platform::MachineError& e) {
    cerr << name << ": " << e.what() << '\n';
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    // A host error the command did not foresee: said in one line, with the path it concerns.
    cerr << name << ": " << e.code().message() << ": " << e.path1().string() << '\n';
    return 1;
  } catch (const std::exception& e) {
    cerr << name << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace
}  // namespace lb::tools

int main(int argc, char** argv) {
  return lb::tools::Main(argc, argv);
}
