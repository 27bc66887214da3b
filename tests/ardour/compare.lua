-- Compares an export with vantrel-render's output, in a process of its own: Ardour 7.3 can leave
-- its heap damaged after an export (also with no plug-in at all), and reading large files in the
-- exporting process then crashes it.
--   compare.lua equal EXPORT REFERENCE WHAT   equal within the tolerance after the lead-in
--   compare.lua ramp EXPORT LOW HIGH          the compressor ramp of reopen_session.lua
local host = dofile (os.getenv ("VANTREL_ARDOUR_DIR") .. "/host.lua")
local wav = host.wav

local function load (path)
	local w, problem = wav.read (path)
	if not w then
		host.check (false, problem)
		error ("cannot compare", 0)
	end
	return w
end

if arg[1] == "equal" then
	local a, b = load (arg[2]), load (arg[3])
	local worst, at, shapes = wav.max_difference (a, b, host.lead_in + 1)
	host.check (shapes, string.format ("%s: %d x %d frames against %d x %d", arg[4], a.channels, a.frames, b.channels, b.frames))
	host.check (worst <= host.tolerance, string.format ("%s: largest difference %.3g at frame %d", arg[4], worst, at))

elseif arg[1] == "ramp" then
	local ramp, low, high = load (arg[2]), load (arg[3]), load (arg[4])
	-- Before the ramp the export is the low setting exactly; the wrappers apply a block's
	-- automation at its start, so the block that holds the ramp's start (at most 2048 frames
	-- long here) already moves.
	local head = { channels = 2, frames = host.ramp_start - 2048, ramp[1], ramp[2] }
	local worst, at = wav.max_difference (head, low, host.lead_in + 1)
	host.check (worst <= host.tolerance, string.format ("before the ramp: largest difference %.3g from the low setting at frame %d", worst, at))
	-- Its last second settles to the high setting's level, clearly apart from the low one's.
	local first, last = ramp.frames - host.rate + 1, ramp.frames
	local r_ramp, r_low, r_high = wav.rms (ramp, first, last), wav.rms (low, first, last), wav.rms (high, first, last)
	print (string.format ("last second RMS: automated %.5f, low %.5f, high %.5f", r_ramp, r_low, r_high))
	host.check (math.abs (r_low - r_high) > 0.05 * r_high, "the two settings sound apart")
	host.check (math.abs (r_ramp - r_high) < 0.01 * r_high, "after the ramp the level is the high setting's")

else
	error ("usage: compare.lua equal EXPORT REFERENCE WHAT | ramp EXPORT LOW HIGH", 0)
end

if host.failures > 0 then error (host.failures .. " check(s) failed", 0) end
