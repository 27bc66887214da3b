-- Reopens what the first session saved, checks that Ardour shows the saved values, and exports
-- for one check named by the argument (compare.lua compares):
--   restore     the export equals vantrel-render with the settings the first session made
--   program     a program change makes the shown values follow; the plug-in plays them
--   automation  an automation ramp of the compressor is followed
--   old         (LV2) a session as the build with property parameters saved it (old_session.py)
--               shows and plays the values of its state chunk
-- One export per process, and the process ends right after it (see host.finish_after_export).
local host = dofile (os.getenv ("VANTREL_ARDOUR_DIR") .. "/host.lua")
local step = arg[1]

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_driver ("10x Speed")
assert (load_session (host.session_dir, "session"), "cannot reopen the session")

local proc = host.track ():nth_plugin (0)
assert (not proc:isnil (), "the plug-in is gone from the reopened session")
local controls = host.controls (proc)
host.settle ()
local shown = host.shown (controls)
if step == "old" then
	-- The property build saved no values for the six ports, so Ardour shows their defaults while
	-- the plug-in plays its state chunk; the two host ports it saved at indices 7 and 8 (now the
	-- compressor's and the release's) must not land on those.
	host.check_shown (shown, host.defaults, "the old session shows the ports' defaults")
else
	host.check_shown (shown, host.settings, "shown after reopening")
end

if step == "restore" then
	host.export ("reopened")

elseif step == "program" then
	-- The first program whose values differ from the live ones.
	local plugin = proc:to_plugininsert ():plugin (0)
	local before = shown
	local changed = false
	for _, preset in ipairs (host.programs (plugin)) do
		if not changed then
			plugin:load_preset (preset)
			host.settle ()
			shown = host.shown (controls)
			changed = not host.same_values (shown, before)
			print ("program \"" .. preset.label .. "\": " .. host.describe (shown))
		end
	end
	host.check (changed, "a program change changes the shown values")
	host.render (host.normalised (shown), host.work .. "/program.wav")
	host.export ("program")

elseif step == "automation" then
	local list = controls.compressor:alist ()
	list:clear_list ()
	local low = host.shown_units ({ compressor = host.ramp_low }).compressor
	local high = host.shown_units ({ compressor = host.ramp_high }).compressor
	local points = { { 0, low }, { host.ramp_start, low }, { host.ramp_start + host.rate, high }, { 60 * host.rate, high } }
	for _, point in ipairs (points) do
		list:add (Temporal.timepos_t (point[1]), point[2], false, false)
	end
	controls.compressor:set_automation_state (ARDOUR.AutoState.Play)

	local settings = {}
	for key, value in pairs (host.settings) do settings[key] = value end
	settings.compressor = host.ramp_low
	host.render (settings, host.work .. "/low.wav")
	settings.compressor = host.ramp_high
	host.render (settings, host.work .. "/high.wav")
	host.export ("ramp")

elseif step == "old" then
	-- Its compressor automation belonged to the property, which no longer exists: Ardour drops it
	-- rather than moving it to the port (the export must then be the state's sound throughout).
	local events = controls.compressor:alist ():size ()
	host.check (events == 0 and controls.compressor:automation_state () == ARDOUR.AutoState.Off,
	            string.format ("the old property automation is dropped, not put on the port (%d event(s))", events))
	host.export ("old")

else
	error ("usage: reopen_session.lua restore|program|automation|old")
end

host.finish_after_export ()
