// galvotrace-smusim: the simulated source-measure unit as a program, for
// trying the smu driver by hand and for the benchmarks. It prints the
// address to connect to, then serves until SIGINT or SIGTERM.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "SmuServer.h"

namespace {

constexpr const char* kUsage =
    "usage: galvotrace-smusim [--model 2400|2450|b2901a|b2902a|b2911a] [--tcp [PORT] | --pty]\n"
    "                         [--resistor OHMS] [--seed N] [--error-after S]\n"
    "\n"
    "Simulates a SCPI source-measure unit used as a galvanostat: the 2400 command set\n"
    "(a 2400, or a 2450 in its 2400 emulation) or the B2900 command set (B2901A,\n"
    "B2902A, B2911A). The load is the electrochemical cell of Galvotrace's own\n"
    "simulator, or a resistor with --resistor.\n"
    "\n"
    "  --model M      the instrument (default 2400)\n"
    "  --tcp [PORT]   listen on 127.0.0.1:PORT, one client at a time (default; any\n"
    "                 free port when PORT is left out or 0)\n"
    "  --pty          open a pseudo-terminal in raw mode instead, as a serial port\n"
    "  --resistor R   a resistor of R ohms on the terminals instead of the cell\n"
    "  --seed N       the seed of the conversion noise (default 1)\n"
    "  --error-after S  queue the instrument error -310,\"System error\" S seconds\n"
    "                 after the start, as a failing instrument would\n"
    "  --help         this text\n"
    "\n"
    "Prints the address to give the driver (tcp:127.0.0.1:PORT or serial:/dev/pts/N)\n"
    "on its first line, then serves until SIGINT or SIGTERM. Every line received is\n"
    "executed as the instrument's manual describes; replies end in LF. Each time the\n"
    "output is switched on or off, a line on standard error says so, with the time\n"
    "and the readings taken so far.\n";

struct TArguments {
  galvo::smusim::TSimOptions options;
  bool pty = false;
  std::uint16_t port = 0;
  std::optional<double> errorAfter;  // seconds
};

std::optional<galvo::smusim::Model> ModelNamed(std::string_view name) {
  using galvo::smusim::Model;
  if (name == "2400") return Model::K2400;
  if (name == "2450") return Model::K2450In2400Mode;
  if (name == "b2901a" || name == "B2901A") return Model::B2901A;
  if (name == "b2902a" || name == "B2902A") return Model::B2902A;
  if (name == "b2911a" || name == "B2911A") return Model::B2911A;
  return std::nullopt;
}

bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Nothing (after saying why) when the arguments are wrong; exits for --help.
std::optional<TArguments> Parse(int argc, char** argv) {
  TArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    double number = 0.0;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--model" && hasValue) {
      const auto model = ModelNamed(argv[++i]);
      if (!model) {
        std::cerr << "galvotrace-smusim: no model " << argv[i] << "\n";
        return std::nullopt;
      }
      arguments.options.model = *model;
    } else if (arg == "--tcp") {
      arguments.pty = false;
      if (hasValue && ParseNumber(argv[i + 1], number)) {
        if (number < 0 || number > 65535) {
          std::cerr << "galvotrace-smusim: no port " << argv[i + 1] << "\n";
          return std::nullopt;
        }
        arguments.port = static_cast<std::uint16_t>(number);
        ++i;
      }
    } else if (arg == "--pty") {
      arguments.pty = true;
    } else if (arg == "--resistor" && hasValue && ParseNumber(argv[i + 1], number) && number > 0) {
      arguments.options.resistorOhms = number;
      ++i;
    } else if (arg == "--error-after" && hasValue && ParseNumber(argv[i + 1], number) && number >= 0) {
      arguments.errorAfter = number;
      ++i;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], number) && number >= 0) {
      arguments.options.seed = static_cast<std::uint64_t>(number);
      ++i;
    } else {
      std::cerr << "galvotrace-smusim: cannot use " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TArguments> arguments = Parse(argc, argv);
  if (!arguments) return 2;
  // The signals are taken by sigwait below, so they are blocked before the
  // server's thread starts (it inherits the mask).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    const auto server = arguments->pty ? galvo::smusim::TSmuServer::OpenPty(arguments->options)
                                       : galvo::smusim::TSmuServer::ListenTcp(arguments->options, arguments->port);
    std::cout << server->Address() << std::endl;
    // Watches the output for the one trying a driver, until a stop signal.
    const auto start = std::chrono::steady_clock::now();
    bool output = false;
    bool errorQueued = false;
    const timespec tick{0, 50'000'000};
    while (sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
      const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (arguments->errorAfter && !errorQueued && now >= *arguments->errorAfter) {
        server->PushError(-310, "System error");
        errorQueued = true;
        std::cerr << "galvotrace-smusim: " << now << " s: error -310 queued" << std::endl;
      }
      if (server->OutputOn() != output) {
        output = !output;
        std::cerr << "galvotrace-smusim: " << now << " s: output " << (output ? "on" : "off") << ", "
                  << server->ReadingsTaken() << " readings" << std::endl;
      }
    }
  } catch (const std::exception& problem) {
    std::cerr << "galvotrace-smusim: " << problem.what() << "\n";
    return 1;
  }
  return 0;
}
