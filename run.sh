#!/usr/bin/env bash
# Builds the plug-in, installs it and the factory presets for the current user
# and renders the demo into out/. The tests and benchmarks are left to test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_missing_packages
build_release ZuTriax_VST ZuTriax_VST3 ZuTriax_LV2 ZuTriax_Standalone \
              zutriax-render zutriax-snapshot zutriax-install-presets

artefacts="$BUILD_DIR/ZuTriax_artefacts/Release"
mkdir -p "$HOME/.vst" "$HOME/.vst3" "$HOME/.lv2"
cp -f "$artefacts/VST/libZU-TRIAX_free.so" "$HOME/.vst/"
# The editor's embedded fonts come with their licences.
rm -rf "$HOME/.vst/ZU-TRIAX_free-licences"
cp -r "$artefacts/VST/ZU-TRIAX_free-licences" "$HOME/.vst/"
rm -rf "$HOME/.vst3/ZU-TRIAX_free.vst3" "$HOME/.lv2/ZU-TRIAX_free.lv2"
cp -r "$artefacts/VST3/ZU-TRIAX_free.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/ZU-TRIAX_free.lv2" "$HOME/.lv2/"
echo "Installed: $HOME/.vst/libZU-TRIAX_free.so, $HOME/.vst3/ZU-TRIAX_free.vst3, $HOME/.lv2/ZU-TRIAX_free.lv2"
echo "Standalone: $artefacts/Standalone/ZU-TRIAX_free"

# Into "Factory" in the preset folder; presets already there, the user's included, are kept.
"$BUILD_DIR/tools/presets/zutriax-install-presets" "$ROOT/presets"

"$BUILD_DIR/tools/render/zutriax-render" --demo "$ROOT/out"
