-- What the session scripts share: the plug-in's controls as Ardour shows them, rendering the
-- same settings with vantrel-render and exporting through Ardour (compare.lua compares the two).
-- The driver passes the paths in the environment.
local here = os.getenv ("VANTREL_ARDOUR_DIR")
local wav = dofile (here .. "/wav.lua")

local host = {
	format = os.getenv ("VANTREL_FORMAT"), -- "LV2" or "VST3"
	work = os.getenv ("VANTREL_WORK"),
	render_path = os.getenv ("VANTREL_RENDER"),
	wav = wav,
	tolerance = 1e-5,
	failures = 0,
}
host.session_dir = os.getenv ("VANTREL_SESSION") or (host.work .. "/session")
host.factory_presets = os.getenv ("VANTREL_FACTORY_PRESETS")
host.input = host.work .. "/input.wav"
host.plugin_name = "Vantrel TR8140"
host.rate = 48000
-- Frames of silence before the take.
host.lead_in = host.rate
-- The compressor automation: low through the take's first second, a one-second ramp, then high.
host.ramp_low, host.ramp_high = 0.1, 0.9
host.ramp_start = host.lead_in + host.rate

-- The values the first session sets through the host; the rest keep their defaults. Normalised,
-- as vantrel-render takes them; host.shown_units turns them into what the format's controls hold.
host.settings = { on = 1.0, type = 0.5, link = 0.0, compressor = 0.7, release = 0.5, level = 0.5 }
host.defaults = { on = 1.0, type = 0.0, link = 0.0, compressor = 0.2, release = 0.5, level = 0.5 }

-- A VST3 control holds the normalised value; an LV2 control port holds port units: the type's
-- index (0, 1, 2) and the knobs from 0 to 10.
local port_scale = { on = 1, type = 2, link = 1, compressor = 10, release = 10, level = 10 }
local function rescale (values, up)
	local result = {}
	for key, value in pairs (values) do
		local k = host.format == "LV2" and port_scale[key] or 1
		result[key] = up and value * k or value / k
	end
	return result
end
function host.shown_units (normalised) return rescale (normalised, true) end
function host.normalised (shown) return rescale (shown, false) end

-- Parameter names as hosts may show them, lower-cased, by key of host.settings.
local names = {
	on = { "onbypass", "on" },
	type = { "compressortype", "type" },
	link = { "linkon", "link" },
	compressor = { "compressor" },
	release = { "release" },
	level = { "level" },
}

function host.check (ok, what)
	print ((ok and "ok    " or "FAIL  ") .. what)
	if not ok then host.failures = host.failures + 1 end
	return ok
end

-- Closes the session the way a user's "close" does; a failed check makes ardour7-lua exit non-zero.
function host.finish ()
	close_session ()
	if host.failures > 0 then error (host.failures .. " check(s) failed", 0) end
	print ("all checks passed")
end

-- Ends a process that has exported. Ardour 7.3 can damage its heap while it takes an export
-- down (it does with no plug-in loaded at all: about one process in ten then dies in a later
-- allocation, mostly when the session closes); waiting for the export's threads first makes that
-- rarer, and the driver runs a crashed step once more.
function host.finish_after_export ()
	sleep (1)
	host.finish ()
end

function host.plugin_type ()
	return host.format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
end

-- The stereo track the first script creates; it is the session's only track.
function host.track ()
	for r in Session:get_tracks ():iter () do
		return r:to_track ()
	end
end

-- The plug-in's six controls by key, found by the names Ardour shows.
function host.controls (proc)
	local found = {}
	local auto = proc:to_automatable ()
	for param in auto:all_automatable_params ():iter () do
		local ac = auto:automation_control (param, false)
		if not ac:isnil () then
			local label = ac:desc ().label:lower ()
			for key, list in pairs (names) do
				for _, n in ipairs (list) do
					if label == n then found[key] = ac end
				end
			end
		end
	end
	return found
end

function host.shown (controls)
	local values = {}
	for key, ac in pairs (controls) do values[key] = ac:get_value () end
	return values
end

function host.describe (values)
	return string.format ("on %.3f type %.3f link %.3f compressor %.3f release %.3f level %.3f",
	                      values.on or -1, values.type or -1, values.link or -1,
	                      values.compressor or -1, values.release or -1, values.level or -1)
end

function host.same_values (a, b, keys)
	for key in pairs (keys or names) do
		if a[key] == nil or b[key] == nil or math.abs (a[key] - b[key]) > 1e-4 then return false end
	end
	return true
end

-- Checks the shown values (in the format's units) against the expected normalised ones.
function host.check_shown (shown, expected, what)
	local text = what .. ": " .. host.describe (shown)
	return host.check (host.same_values (shown, host.shown_units (expected)), text)
end

-- The plug-in's programs as Ardour lists them for loading: LV2 presets from the bundle's
-- manifest; VST3 programs from the plug-in's program list, which Ardour names "VST3-P:ID:N".
function host.programs (plugin)
	local list = {}
	if host.format == "VST3" then
		for i = 0, 127 do
			local preset = plugin:preset_by_uri (string.format ("VST3-P:%s:%04d", plugin:unique_id (), i))
			if not preset then break end
			list[#list + 1] = preset
		end
	else
		for preset in plugin:get_info ():get_presets (false):iter () do list[#list + 1] = preset end
	end
	return list
end

local function run_render (options, output)
	local command = string.format ("timeout -s KILL 120 '%s' %s '%s' '%s' 2>&1", host.render_path, options, host.input, output)
	return host.check (os.execute (command), "vantrel-render " .. output:match ("[^/]*$"))
end

-- vantrel-render with the given (normalised) values, which it takes as the knobs show them (0 to 10);
-- the model index follows ceil (2 * type).
function host.render (values, output)
	local types = { [0] = "vca", "fet", "opto" }
	return run_render (string.format ("--type %s --compressor %.9g --release %.9g --level %.9g --link %s %s",
	                                  types[math.ceil (2 * values.type)], 10 * values.compressor, 10 * values.release,
	                                  10 * values.level, values.link > 0 and "on" or "off",
	                                  values.on > 0 and "" or "--bypass"), output)
end

-- Exports the master bus from the session's start to the take's end as 32-bit float WAV.
function host.export (name)
	local region
	for r in host.track ():playlist ():region_list ():iter () do region = r end
	local e = Session:simple_export ()
	e:set_preset (os.getenv ("VANTREL_EXPORT_PRESET"))
	e:set_folder (host.work .. "/export")
	e:set_name (name)
	e:set_range (0, region:position ():samples () + region:length ():samples ())
	host.check (e:run_export (), "export " .. name)
	return host.work .. "/export/" .. name .. ".wav"
end

-- Runs the engine long enough for control changes to reach the plug-in and come back.
function host.settle ()
	sleep (0.5)
end

return host
