// A minimal LV2 host on Debian's lilv: it loads the bundle, switches limiters
// with patch:Set messages as hosts do, and reads the latency port after
// every run(). The port must hold the delay of the audio of that very run,
// the same every time: 0 / 480 / 480 / 960 samples at 48 kHz.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Passed to instantiate and also given to the plug-in as the sampleRate option.
constexpr double sampleRate = 48000.0;
// Every run uses exactly this many frames, and it is also the maximum block length announced in
// the options.
constexpr uint32_t blockSize = 512;
// Size in bytes of each atom buffer, for both the input and the notify port.
constexpr size_t atomCapacity = 1 << 16;

// URID map for the plug-in. Each new URI gets the next integer starting from 1, so 0 is never
// handed out, and a URI maps to the same id for as long as the object lives.
struct UridMap
{
    std::map<std::string, LV2_URID> ids;
    // The feature's handle is this object's address, so the map must stay where it is while the
    // plug-in holds the feature.
    LV2_URID_Map feature { this, &UridMap::map };

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*> (handle)->ids;
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        // For example, the first URI mapped gets 1 and the second gets 2.
        const auto id = (LV2_URID) ids.size() + 1;
        ids.emplace (uri, id);
        return id;
    }
    LV2_URID operator() (const std::string& uri) { return map (this, uri.c_str()); }
};

// One case: the name to print, the parameter ids set to 1.0 on the first run, and the latency
// every run must report.
struct Setting
{
    const char* name;
    std::vector<const char*> switchedOn;
    int expected;
};

struct Ports
{
    std::vector<uint32_t> audioIn, audioOut;
    // UINT32_MAX marks a port that was not found.
    uint32_t controlIn = UINT32_MAX, notifyOut = UINT32_MAX, latency = UINT32_MAX;
    // Every remaining port is connected to its own default value.
    std::vector<uint32_t> otherControls; // freewheel, enable
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s BUNDLE_DIR PLUGIN_URI [RUNS]\n", argv[0]);
        return 2;
    }
    // Appends a trailing slash if absent, so the file URI names the bundle directory.
    const std::string bundle = std::string (argv[1]).back() == '/' ? argv[1] : std::string (argv[1]) + "/";
    const std::string pluginUri = argv[2];
    // A non-numeric count gives 0 runs; `seen` then stays empty, and every setting fails.
    const int runs = argc > 3 ? std::atoi (argv[3]) : 1000;

    LilvWorld* world = lilv_world_new();
    LilvNode* bundleUri = lilv_new_file_uri (world, nullptr, bundle.c_str());
    lilv_world_load_bundle (world, bundleUri);
    LilvNode* uri = lilv_new_uri (world, pluginUri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s in %s\n", pluginUri.c_str(), bundle.c_str());
        return 1;
    }

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* latencyDesignation = lilv_new_uri (world, LV2_CORE__latency);
    LilvNode* reportsLatency = lilv_new_uri (world, LV2_CORE__reportsLatency);

    Ports ports;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        // Audio ports are sorted by direction, and an atom port fills controlIn or notifyOut (a
        // later one of the same direction replaces an earlier one). A non-atom output marked
        // reportsLatency becomes the latency port, and every other port goes to otherControls.
        const bool input = lilv_port_is_a (plugin, port, inputClass);
        if (lilv_port_is_a (plugin, port, audioClass))
            (input ? ports.audioIn : ports.audioOut).push_back (i);
        else if (lilv_port_is_a (plugin, port, atomClass))
            (input ? ports.controlIn : ports.notifyOut) = i;
        else if (! input && lilv_port_has_property (plugin, port, reportsLatency))
            ports.latency = i;
        else
            ports.otherControls.push_back (i);
    }
    // The plug-in must also designate a latency port, but only the reportsLatency output found
    // above is read.
    const LilvPort* designated = lilv_plugin_get_port_by_designation (plugin, nullptr, latencyDesignation);
    if (ports.latency == UINT32_MAX || designated == nullptr || ports.audioIn.size() != 2 || ports.audioOut.size() != 2
        || ports.controlIn == UINT32_MAX)
    {
        std::fprintf (stderr, "unexpected ports: %zu audio in, %zu audio out, latency port %s\n", ports.audioIn.size(),
                      ports.audioOut.size(), ports.latency == UINT32_MAX ? "missing" : "found");
        return 1;
    }

    UridMap urids;
    // The block length may be anywhere from 0 to 512 frames.
    const int32_t minBlock = 0, maxBlock = (int32_t) blockSize;
    const float rate = (float) sampleRate;
    // The list ends at the all-zero entry.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), urids (LV2_ATOM__Int), &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), urids (LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), urids (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
    // Carries no data; it tells the plug-in that run() stays within the announced minimum and
    // maximum.
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    // Each limiter adds 480 samples, which is 10 ms at 48 kHz, so the two together give 960.
    const std::vector<Setting> settings {
        { "no limiter", {}, 0 },
        { "low band limiter", { "lowband_limit" }, 480 },
        { "master limiter", { "master_limit" }, 480 },
        { "low band and master limiters", { "lowband_limit", "master_limit" }, 960 },
    };

    int failures = 0;
    for (const auto& setting : settings)
    {
        // A fresh instance per case, so switches set for one case cannot carry over into the next.
        LilvInstance* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
        if (instance == nullptr)
        {
            std::fprintf (stderr, "cannot instantiate\n");
            return 1;
        }

        // Buffers 0 and 1 are the inputs; 2 and 3 are the outputs.
        std::vector<std::vector<float>> audio (4, std::vector<float> (blockSize));
        std::vector<float> controls (ports.otherControls.size(), 0.0f);
        float latency = -1.0f;
        // Allocated as 64-bit words so the byte buffers are 8-byte aligned.
        std::vector<uint64_t> controlWords (atomCapacity / 8), notifyWords (atomCapacity / 8); // atoms are 64-bit aligned
        auto* controlBuffer = reinterpret_cast<uint8_t*> (controlWords.data());
        auto* notifyBuffer = reinterpret_cast<uint8_t*> (notifyWords.data());
        for (size_t i = 0; i < 2; ++i)
        {
            lilv_instance_connect_port (instance, ports.audioIn[i], audio[i].data());
            lilv_instance_connect_port (instance, ports.audioOut[i], audio[2 + i].data());
        }
        for (size_t i = 0; i < ports.otherControls.size(); ++i)
        {
            // The enable port is on; freewheeling is off.
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, ports.otherControls[i]);
            LilvNode* defaultValue = nullptr;
            lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
            // Uses the port's default where it has one, and 0 otherwise.
            controls[i] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
            lilv_node_free (defaultValue);
            // Connects the element's address; `controls` is never resized, so the pointers stay
            // valid.
            lilv_instance_connect_port (instance, ports.otherControls[i], &controls[i]);
        }
        lilv_instance_connect_port (instance, ports.controlIn, controlBuffer);
        if (ports.notifyOut != UINT32_MAX)
            lilv_instance_connect_port (instance, ports.notifyOut, notifyBuffer);
        // The plug-in writes this float during each run.
        lilv_instance_connect_port (instance, ports.latency, &latency);
        lilv_instance_activate (instance);

        std::map<int, int> seen;
        for (int run = 0; run < runs; ++run)
        {
            // The switches go in with the first run, as a host sends them.
            LV2_Atom_Forge forge;
            lv2_atom_forge_init (&forge, &urids.feature);
            // The forge starts again from the buffer's start on each run, so the sequence holds
            // only this run's events; after the first run it is empty.
            lv2_atom_forge_set_buffer (&forge, controlBuffer, atomCapacity);
            LV2_Atom_Forge_Frame sequence;
            lv2_atom_forge_sequence_head (&forge, &sequence, 0);
            if (run == 0)
                for (const auto* id : setting.switchedOn)
                {
                    LV2_Atom_Forge_Frame object;
                    lv2_atom_forge_frame_time (&forge, 0);
                    lv2_atom_forge_object (&forge, &object, 0, urids (LV2_PATCH__Set));
                    lv2_atom_forge_key (&forge, urids (LV2_PATCH__property));
                    // The property URID is the plugin URI, a colon, and the parameter id.
                    lv2_atom_forge_urid (&forge, urids (pluginUri + ":" + id));
                    lv2_atom_forge_key (&forge, urids (LV2_PATCH__value));
                    lv2_atom_forge_float (&forge, 1.0f);
                    lv2_atom_forge_pop (&forge, &object);
                }
            lv2_atom_forge_pop (&forge, &sequence);

            // The notify port's header is reset before every run, to a Chunk that offers the whole
            // buffer as free space.
            auto* notify = reinterpret_cast<LV2_Atom*> (notifyBuffer);
            notify->size = (uint32_t) (atomCapacity - sizeof (LV2_Atom));
            notify->type = urids (LV2_ATOM__Chunk);

            for (size_t c = 0; c < 2; ++c)
                for (uint32_t n = 0; n < blockSize; ++n)
                    audio[c][n] = 0.1f * (float) ((run * (int) blockSize + (int) n) % 97) / 97.0f;
            // If the plug-in does not write the port, -1 stays and is recorded, which fails the
            // case.
            latency = -1.0f;
            lilv_instance_run (instance, blockSize);
            // The cast truncates toward zero, so a value such as 479.9 counts as 479.
            ++seen[(int) latency];
        }

        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);

        std::string counts;
        for (const auto& [value, count] : seen)
            counts += (counts.empty() ? "" : ", ") + std::to_string (count) + " x " + std::to_string (value);
        // Passes only if every run reported one and the same value, equal to the expected one.
        const bool ok = seen.size() == 1 && seen.begin()->first == setting.expected;
        failures += ok ? 0 : 1;
        std::printf ("[LV2 lilv] %s: latency port after %d runs at 48 kHz: %s (expected %d)%s\n", setting.name, runs,
                     counts.c_str(), setting.expected, ok ? "" : "  FAILED");
    }

    for (auto* node : { bundleUri, uri, audioClass, inputClass, atomClass, latencyDesignation, reportsLatency })
        lilv_node_free (node);
    lilv_world_free (world);
    // The exit status is 1 if any case failed.
    return failures == 0 ? 0 : 1;
}
