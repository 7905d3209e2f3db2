-- What Ardour 7 shows of the plug-in, read through its Lua API (run by
-- check-ardour.sh): for LV2, VST3 and VST2 every parameter under its name,
-- its kind, the values the plug-in really holds, and the factory programs.
-- Ardour's Lua API offers no value-to-text of a plug-in control, so the texts
-- are left to the hosts of our own (host-vst3, host-lv2, vst2-host-asan).
--
-- arg: parameter list (zutriax-render --list-params), presets folder,
--      list of preset files (relative to it), session folder

local paramList, presetDir, presetIndex, sessionDir = arg[1], arg[2], arg[3], arg[4]
local failures = 0
local function check (ok, what)
  if not ok then failures = failures + 1; print ("FAIL: " .. what) end
  return ok
end
local function near (a, b) return math.abs (a - b) < 1e-4 end
local function readFile (path)
  local f = assert (io.open (path, "rb")); local text = f:read ("a"); f:close (); return text
end

-- The 65 parameters: ID, name, end of range, default (as the plug-in stores it).
local params, byId = {}, {}
for line in readFile (paramList):gmatch ("[^\n]*") do
  local index, id, name, range, default = line:match ("^%s*(%d+)%s+(%S+)%s+(.-)%s+0%.%.([%d.]+)%s+default%s+([%d.]+)")
  if not index then if #params > 0 then break end else
    local p = { index = tonumber (index), id = id, name = name, range = tonumber (range), default = tonumber (default) }
    -- Switches by the table's own naming; the effect types are the ones running 0..28.
    p.switch = name:find ("Limit") or name:find ("Mute") or name:find ("Solo") or name:find ("Bypass")
               or name:find ("OnOff") or name:find ("Button")
    p.type = p.range == 28
    params[#params + 1] = p; byId[id] = p
  end
end
check (#params == 65, "the renderer lists " .. #params .. " parameters")

-- Factory programs: "Category: Name" and its stored values (all 0..1).
local presets = {}
for rel in readFile (presetIndex):gmatch ("[^\n]+") do
  local category, name = rel:match ("^(.-)/(.-)%.zupreset$")
  local values = {}
  local root = readFile (presetDir .. "/" .. rel):match ("<ZUTRIAXFREE(.-)>")
  for key, value in root:gmatch ("([%w_]+)=\"([^\"]*)\"") do values[key] = tonumber (value) end
  presets[#presets + 1] = { label = category .. ": " .. name, name = name, values = values }
end
local probe = presets[#presets] -- loaded in each host, its values compared

local s = create_session (sessionDir, "ardour-check", 48000)
if not s then print ("FAIL: cannot create a session"); os.exit (1) end

local function insert (id, pluginType)
  local tracks = s:new_audio_track (2, 2, nil, 1, "", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local proc = ARDOUR.LuaAPI.new_plugin (s, id, pluginType, "")
  if proc:isnil () then return nil end
  tracks:front ():add_processor_by_index (proc, 0, nil, true)
  return proc:to_insert ()
end
local function settle () for _ = 1, 40 do ARDOUR.LuaAPI.wait_for_process_callback (1, 1) end end

-- Ardour lists VST programs by index ("VST3-P:uid:0003", "VST:id:0003").
local function programLabels (plug, uriPrefix)
  local labels = {}
  for k = 0, #presets + 4 do
    local r = plug:preset_by_uri (string.format ("%s:%04d", uriPrefix, k))
    if r and r.valid then labels[#labels + 1] = r.label end
  end
  return labels
end
-- Every preset listed once under its name (shown: what a listed label reads
-- as), besides Init; returns how many are listed and the label of `wanted`.
local function checkPrograms (format, labels, expect, shown, wanted)
  local found, wantedLabel = {}, nil
  for _, l in ipairs (labels) do
    found[shown (l)] = true
    if shown (l) == expect (wanted) then wantedLabel = l end
  end
  local listed = 0
  for _, p in ipairs (presets) do
    if check (found[expect (p)], format .. ": program '" .. expect (p) .. "' not listed") then listed = listed + 1 end
  end
  check (#labels == #presets + 1, format .. ": " .. #labels .. " programs listed, expected Init and " .. #presets)
  return listed, wantedLabel
end

-- VST3 and VST2: port parameters 0..64, values 0..1 read from the plug-in.
local function checkPortFormat (format, pluginType, uriPrefixOf, expect, shown)
  local pi = insert ("ZU-TRIAX_free", pluginType)
  if not check (pi, format .. ": Ardour cannot load the plug-in") then return end
  local plug = pi:plugin (0)
  check (plug:parameter_count () == #params, format .. ": " .. plug:parameter_count () .. " parameters")
  settle ()
  local named, valued, kinds = 0, 0, 0
  local function values (what, expected)
    local right = 0
    for _, p in ipairs (params) do
      local v = ARDOUR.LuaAPI.get_plugin_insert_param (pi, p.index, false)
      if check (near (v, expected (p)), string.format ("%s: %s %s reads %.4f, expected %.4f", format, p.id, what, v, expected (p))) then
        right = right + 1
      end
    end
    return right
  end
  for _, p in ipairs (params) do
    local _, t = plug:get_parameter_descriptor (p.index, ARDOUR.ParameterDescriptor ())
    if check (plug:parameter_label (p.index) == p.name, format .. ": parameter " .. p.index .. " is '" .. plug:parameter_label (p.index) .. "'") then named = named + 1 end
    -- JUCE's VST2 wrapper describes no parameter kinds, so only VST3 has them.
    if format ~= "VST3" or check (t[2].toggled == (p.switch ~= nil), format .. ": " .. p.id .. " toggled " .. tostring (t[2].toggled)) then kinds = kinds + 1 end
  end
  valued = values ("at start", function (p) return p.default / p.range end)

  local uriPrefix = uriPrefixOf (plug)
  local listed, probeLabel = checkPrograms (format, programLabels (plug, uriPrefix), expect, shown, probe)
  local chosen = probeLabel and plug:preset_by_label (probeLabel)
  local loaded = 0
  if check (chosen and chosen.valid and plug:load_preset (chosen), format .. ": cannot load '" .. expect (probe) .. "'") then
    settle ()
    loaded = values ("after '" .. probe.label .. "'", function (p) return probe.values[p.id] end)
  end
  local kindText = format == "VST3" and string.format ("%d/65 of the right kind", kinds) or "no kinds described"
  print (string.format ("[Ardour %s] %d/65 named, %d/65 at their defaults, %s, %d/%d programs listed, %d/65 values after loading '%s'",
                        format, named, valued, kindText, listed, #presets, loaded, probe.label))
end

local same = function (label) return label end
checkPortFormat ("VST3", ARDOUR.PluginType.VST3,
                 function (plug) return "VST3-P:" .. plug:unique_id () end,
                 function (p) return p.label end, same)
-- VST2 names programs without the category; Ardour puts their number first.
checkPortFormat ("VST2", ARDOUR.PluginType.LXVST,
                 function (plug) return "VST:" .. plug:unique_id () end,
                 function (p) return p.name end, function (label) return (label:gsub ("^%d+ %- ", "")) end)

-- LV2: parameters are patch properties. Ardour keeps its own value for each
-- (it ignores the values the plug-in announces), so what the plug-in holds
-- is read from the state Ardour saves.
local pi = insert ("urn:zuvane:zu-triax-free", ARDOUR.PluginType.LV2)
if check (pi, "LV2: Ardour cannot load the plug-in") then
  local automatable = pi:to_automatable ()
  local controls, named, kinds = {}, 0, 0
  for param in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (param, false)
    local id = control:name ():match ("^property%-urn:zuvane:zu%-triax%-free:(.+)$")
    if id then
      local p, d = byId[id], control:desc ()
      controls[id] = control
      if check (p and d.label == p.name, "LV2: " .. id .. " is '" .. d.label .. "'") then named = named + 1 end
      if p and check (d.toggled == (p.switch ~= nil) and d.integer_step == p.type and near (d.upper, p.range)
                      and near (d.normal, p.default),
                      string.format ("LV2: %s toggled %s, integer %s, 0..%g, default %g", id, tostring (d.toggled),
                                     tostring (d.integer_step), d.upper, d.normal)) then kinds = kinds + 1 end
    end
  end
  check (named == #params, "LV2: " .. named .. " parameters named")

  local listed = checkPrograms ("LV2", (function ()
    local labels = {}
    for r in pi:plugin (0):get_info ():get_presets (false):iter () do labels[#labels + 1] = r.label end
    return labels end) (), function (p) return p.label end, same, probe)

  -- A value of each kind, set as Ardour sends it.
  local sets = { { "midband_mute", 1, 1 }, { "highband_fxslot1", 7, 0.25 }, { "master_output", 0.75, 0.75 } }
  for _, c in ipairs (sets) do controls[c[1]]:set_value (c[2], PBD.GroupControlDisposition.NoGroup) end
  settle ()
  s:save_state ("", false, false, false, false, false)

  -- JUCE's state string: "<size>.<base64 of its own>" of a header and the XML.
  local stateFile = io.popen ("find '" .. sessionDir .. "/plugins' -name state.ttl | sort | tail -n 1"):read ("l")
  local size, chars = readFile (stateFile):match ("StateString> \"(%d+)%.([^\"]+)\"")
  local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
  local bytes, bit = {}, 0
  for i = 1, #chars do
    local v = alphabet:find (chars:sub (i, i), 1, true) - 1
    for b = 0, 5 do
      local byte = (bit + b) // 8 + 1
      bytes[byte] = (bytes[byte] or 0) | (((v >> b) & 1) << ((bit + b) % 8))
    end
    bit = bit + 6
  end
  local xml = string.char (table.unpack (bytes, 9, tonumber (size)))
  local held = 0
  for _, c in ipairs (sets) do
    local v = tonumber (xml:match (" " .. c[1] .. "=\"([^\"]*)\""))
    if check (v and near (v, c[3]), "LV2: " .. c[1] .. " set to " .. c[2] .. " holds " .. tostring (v)) then held = held + 1 end
  end
  print (string.format ("[Ardour LV2] %d/65 named, %d/65 of the right kind and range, %d/%d programs listed, %d/%d values set through Ardour held by the plug-in",
                        named, kinds, listed, #presets, held, #sets))
end

close_session ()
print (failures == 0 and "Ardour shows the plug-in as expected" or (failures .. " mismatches"))
os.exit (failures == 0 and 0 or 1)
