// The layers of the source tree and the one-way rule: a file includes only from its own layer and
// the layers below it, never from a layer above or from a sibling it does not stand on. The build
// has no other way to refuse an include that points the wrong way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Layer {
    std::string_view folder;  // of the source tree; the most specific folder that holds a file wins
    // Folders its files may include from: "src/show/" that folder alone, "src/machine/*" that
    // folder and every folder under it. A scene's own folder is added to the scenes' layer.
    std::vector<std::string_view> mayInclude;
};

// Lowest first.
const std::vector<Layer>& layers() {
    static const std::vector<Layer> table = {
        {"src/formats/", {"src/formats/*"}},
        {"src/machine/", {"src/machine/", "src/formats/*"}},
        {"src/machine/kit/", {"src/machine/*", "src/formats/*"}},
        {"src/hosts/", {"src/hosts/", "src/machine/*", "src/formats/*"}},
        {"src/hosts/headless/",
         {"src/hosts/headless/", "src/hosts/", "src/machine/*", "src/formats/*"}},
        {"src/hosts/realtime/",
         {"src/hosts/realtime/", "src/hosts/", "src/machine/*", "src/formats/*"}},
        {"src/hosts/sdl/",
         {"src/hosts/sdl/", "src/hosts/realtime/", "src/hosts/", "src/machine/*", "src/formats/*"}},
        {"src/hosts/web/",
         {"src/hosts/web/", "src/hosts/sdl/", "src/hosts/realtime/", "src/hosts/headless/",
          "src/hosts/", "src/machine/*", "src/formats/*"}},
        {"src/show/", {"src/show/", "src/machine/*", "src/formats/*"}},
        {"src/scenes/", {"src/show/", "src/machine/*", "src/formats/*"}},
        {"src/sequence/",
         {"src/sequence/", "src/scenes/*", "src/show/", "src/machine/*", "src/formats/*"}},
        {"src/app/",
         {"src/app/", "src/sequence/", "src/scenes/*", "src/show/", "src/hosts/*", "src/machine/*",
          "src/formats/*"}},
        {"tools/", {"tools/*", "src/formats/*"}},
    };
    return table;
}

// The project's own include folders; anything else ("gtest/...", a system header) is not checked.
bool isProjectInclude(std::string_view path) {
    for (std::string_view top : {"formats/", "machine/", "hosts/", "show/", "scenes/", "sequence/",
                                 "app/", "data/", "font/", "vektool/"}) {
        if (path.starts_with(top)) return true;
    }
    return false;
}

// The folder of the source tree an include names: "machine/kit/music.h" is in src/machine/kit/,
// "formats/dff.h" in tools/font/.
std::string folderOf(std::string_view include) {
    const std::string folder(include.substr(0, include.rfind('/') + 1));
    for (std::string_view tool : {"data/", "font/", "vektool/"}) {
        if (folder.starts_with(tool)) return "tools/" + folder;
    }
    return "src/" + folder;
}

bool covers(std::string_view allowed, std::string_view folder) {
    if (allowed.ends_with('*')) return folder.starts_with(allowed.substr(0, allowed.size() - 1));
    return folder == allowed;
}

bool allowed(std::string_view file, std::string_view include) {
    const Layer* layer = nullptr;
    for (const Layer& candidate : layers()) {
        if (file.starts_with(candidate.folder) &&
            (layer == nullptr || candidate.folder.size() > layer->folder.size())) {
            layer = &candidate;
        }
    }
    if (layer == nullptr) return true;
    const std::string folder = folderOf(include);
    // A scene's own folder: scenes/warp/ may include scenes/warp/ but not scenes/floor/.
    if (layer->folder == "src/scenes/") {
        const std::string_view own = file.substr(0, file.find('/', layer->folder.size()) + 1);
        if (folder == own) return true;
    }
    for (std::string_view below : layer->mayInclude) {
        if (covers(below, folder)) return true;
    }
    return false;
}

// The file a line includes with quotes (`#include "x/y.h"`, spaces allowed around the #), or
// nothing.
std::optional<std::string> quotedInclude(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return std::nullopt;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(at + 1, end - at - 1);
}

std::vector<std::string> wrongWayIncludes(const std::filesystem::path& root) {
    std::vector<std::string> wrong;
    for (std::string_view top : {"src", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            const std::string file = std::filesystem::relative(entry.path(), root).string();
            std::ifstream stream(entry.path());
            std::string line;
            for (int number = 1; std::getline(stream, line); ++number) {
                const std::optional<std::string> included = quotedInclude(line);
                if (included && isProjectInclude(*included) && !allowed(file, *included)) {
                    wrong.push_back(file + ":" + std::to_string(number) + " includes " + *included);
                }
            }
        }
    }
    return wrong;
}

}  // namespace

TEST(Layers, TheRuleReadsAsTheLayersAreDrawn) {
    struct Case {
        std::string_view file;
        std::string_view include;
        bool allowed;
    };
    for (const Case& c : {
             Case{"src/scenes/warp/warp_scene.cpp", "show/palette.h", true},
             Case{"src/scenes/warp/warp_scene.cpp", "scenes/warp/warp_frame.h", true},
             Case{"src/scenes/warp/warp_scene.cpp", "scenes/floor/floor_fade.h", false},
             Case{"src/sequence/sequence.cpp", "scenes/floor/floor_scene.h", true},
             Case{"src/show/pictures.cpp", "sequence/sequence.h", false},
             Case{"src/machine/machine.cpp", "hosts/scanout.h", false},
             Case{"src/machine/machine.cpp", "machine/kit/music.h", false},
             Case{"src/machine/kit/kit.cpp", "machine/machine.h", true},
             Case{"src/hosts/sdl/window_run.cpp", "hosts/realtime/media_clock.h", true},
             Case{"src/hosts/realtime/realtime_host.cpp", "hosts/sdl/presenter.h", false},
             Case{"src/hosts/headless/headless_host.cpp", "show/frame_clock.h", false},
             Case{"src/app/frelkfest_main.cpp", "hosts/sdl/window_run.h", true},
             Case{"tools/vektool/vektool_main.cpp", "formats/vek.h", true},
             Case{"tools/data/show_data.cpp", "machine/display.h", false},
         }) {
        EXPECT_EQ(allowed(c.file, c.include), c.allowed) << c.file << " -> " << c.include;
    }
}

TEST(Layers, EveryIncludePointsDownOrWithinItsLayer) {
    const std::vector<std::string> wrong = wrongWayIncludes(FRELK_SOURCE_DIR);
    std::string listed;
    for (const std::string& line : wrong) listed += "\n  " + line;
    EXPECT_TRUE(wrong.empty()) << "includes that point the wrong way:" << listed;
}
