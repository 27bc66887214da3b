-- First session: record a take from the dummy backend's swelling sine sweep, find the plug-in
-- under a dynamics category, insert it on the stereo track, set type and compressor through the
-- host, check what Ardour shows, render the same settings with vantrel-render, save and close.
-- The reopened session's export must equal that rendering.
local host = dofile (os.getenv ("VANTREL_ARDOUR_DIR") .. "/host.lua")
local wav = host.wav

-- The dummy backend paces itself; recording at ten times real time keeps the test short.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_driver ("10x Speed")
AudioEngine:set_device_name ("Sine Sweep Swell")
assert (create_session (host.session_dir, "session", host.rate), "cannot create the session")

-- Found where a user looks for it: under a compressor or dynamics category.
local info
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
	if p.name == host.plugin_name and p.type == host.plugin_type () then info = p end
end
host.check (info ~= nil, host.format .. " plug-in listed")
local category = info and info.category or ""
host.check (category:lower ():find ("compressor") ~= nil or category:lower ():find ("dynamics") ~= nil,
            "category \"" .. category .. "\" is a dynamics or compressor category")

Session:new_audio_track (2, 2, nil, 1, "Guitar", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
-- Held by the session, not by a reference into the temporary list the call returns.
local track = host.track ()
track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
-- Four seconds of the take; the bound only keeps a stalled engine from hanging the test.
for _ = 1, 600 do
	if Session:transport_sample () >= 4 * host.rate then break end
	sleep (0.05)
end
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.3)
track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)

local region
for r in track:playlist ():region_list ():iter () do region = r end
assert (region, "nothing was recorded")
-- Region fades would shape the take that vantrel-render does not see.
region:to_audioregion ():set_fade_in_active (false)
region:to_audioregion ():set_fade_out_active (false)
-- The export starts with silence, so that the plug-in in Ardour (which has run since it was
-- inserted) and a fresh one in vantrel-render both meet the take in their state at rest.
region:set_position (Temporal.timepos_t (host.lead_in))
local channels = {}
for c = 0, 1 do
	local take = assert (wav.read (region:source (c):to_filesource ():path ()))[1]
	local padded = {}
	for i = 1, host.lead_in do padded[i] = 0.0 end
	for i = 1, #take do padded[host.lead_in + i] = take[i] end
	channels[c + 1] = padded
end
wav.write (host.input, host.rate, channels)
print (string.format ("recorded %d frames", #channels[1] - host.lead_in))

local proc = ARDOUR.LuaAPI.new_plugin (Session, host.plugin_name, host.plugin_type (), "")
assert (not proc:isnil (), "cannot instantiate the plug-in")
assert (track:add_processor_by_index (proc, 0, nil, true) == 0, "cannot insert the plug-in")
local insert = proc:to_plugininsert ()
host.check (insert:input_streams ():n_audio () == 2 and insert:output_streams ():n_audio () == 2,
            "inserted with two inputs and two outputs")

local controls = host.controls (proc)
host.settle ()
local shown = host.shown (controls)
host.check_shown (shown, host.defaults, "shown after insert")

local wanted = host.shown_units (host.settings)
controls.type:set_value (wanted.type, PBD.GroupControlDisposition.NoGroup)
controls.compressor:set_value (wanted.compressor, PBD.GroupControlDisposition.NoGroup)
host.settle ()
shown = host.shown (controls)
host.check_shown (shown, host.settings, "shown after setting")

host.render (host.settings, host.work .. "/reference.wav")
Session:save_state ("", false, false, false, false, false)
host.finish ()
