// Seeds of local files and messages, written by the programs' own writers in a sandbox.
#include "SeedFolder.h"

#include "config/ParamConfig.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/WindowEntry.h"
#include "platform/WindowEventCodec.h"
#include "platform/testsupport/Sandbox.h"

#include <cstdio>
#include <optional>

namespace fuzz::seeds {
namespace {

using platform::reg::Hive;
using platform::reg::Key;

// A file the sandboxed writers made, as a seed.
bool CopySeed(const SeedFolder& out, std::string_view target, std::string_view name, const std::string& path)
{
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) {
        std::fprintf(stderr, "fuzz_seeds: %s was not written\n", path.c_str());
        return false;
    }
    return out.Write(target, name, *bytes);
}

// config.ini as the programs write it beside themselves.
bool Ini(const SeedFolder& out, const platform::testsupport::Sandbox& sandbox)
{
    platform::OverrideProgramDir(sandbox.MakeDir("program"));
    ParamConfig config;
    LoadParamConfig(config);
    StoreParamValues(config, { { "serverName", "127.0.0.1" }, { "serverPort", "8080" } });
    const bool written = CopySeed(out, "Ini", "config.ini", ConfigFilePath());
    platform::OverrideProgramDir("");
    return written;
}

// The machine hive with a registered class, and the autostart entry the Run key becomes.
bool Registry(const SeedFolder& out, const platform::testsupport::Sandbox& sandbox)
{
    Key progId;
    Key run;
    const bool set = Key::Create(Hive::ClassesRoot, "Morrow.TrGsMonitor.1\\CLSID", progId) == 0
        && progId.SetString("", "{7E9C3B1A-52D4-4F0B-9A61-3C8D2E5F7A10}") == 0
        && Key::Create(Hive::LocalMachine, "Software\\Velmora\\Corvane", progId) == 0
        && progId.SetString("InstallPath", "/opt/velmora") == 0 && progId.SetDword("Version", 3) == 0
        && Key::Create(Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", run) == 0
        && run.SetString("Nelvix", "\"/opt/velmora/Nelvix\" --tray \"a b\"") == 0;
    return set
        && CopySeed(out, "RegistryText", "machine.reg",
            sandbox.Path("sysroot/var/lib/velmora/registry/HKEY_LOCAL_MACHINE.reg"))
        && CopySeed(
            out, "DesktopEntry", "autostart.desktop", sandbox.Path("home/.config/autostart/Nelvix.desktop"));
}

// The datagrams of a posted message, a show request and a raise, and a window's registration file.
bool Windows(const SeedFolder& out)
{
    using platform::WindowEvent;
    namespace window_event = platform::window_event;
    const platform::window_entry::Entry entry {
        { { "1234-1" }, "CorvaneMainWindow", "Corvane 证书助手", 1234 }, 7
    };
    return out.Write("WindowMessage", "message",
               window_event::Encode({ WindowEvent::Kind::Message, 0x0400 + 101, 1, -1, 0 }))
        && out.Write("WindowMessage", "show", window_event::Encode({ WindowEvent::Kind::Show, 0, 0, 0, 1 }))
        && out.Write("WindowMessage", "foreground",
            window_event::Encode({ WindowEvent::Kind::Foreground, 0, 0, 0, 0 }))
        && out.Write("WindowMessage", "entry.win", platform::window_entry::Format(entry));
}

} // namespace

bool WriteLocalSeeds(const SeedFolder& out)
{
    const platform::testsupport::Sandbox sandbox;
    return Ini(out, sandbox) && Registry(out, sandbox) && Windows(out);
}

} // namespace fuzz::seeds
