-- 32-bit float WAV files, read and written sample by sample: Ardour records and exports them,
-- vantrel-render reads and writes them. Loaded with dofile by the session scripts.
local wav = {}

-- { channels = n, rate = r, frames = f, [1] = {...}, [2] = {...} }, or nil and a reason.
function wav.read (path)
	local f = io.open (path, "rb")
	if not f then return nil, "cannot open " .. path end
	local d = f:read ("a")
	f:close ()
	if d:sub (1, 4) ~= "RIFF" or d:sub (9, 12) ~= "WAVE" then return nil, path .. " is not a WAV file" end
	local format, channels, rate, bits
	local pos = 13
	while pos + 8 <= #d do
		local id, size = string.unpack ("<c4I4", d, pos)
		local body = pos + 8
		if id == "fmt " then
			format, channels, rate = string.unpack ("<I2I2I4", d, body)
			bits = string.unpack ("<I2", d, body + 14)
			if format == 0xFFFE then format = string.unpack ("<I2", d, body + 24) end
		elseif id == "data" then
			if format ~= 3 or bits ~= 32 then return nil, path .. " is not 32-bit float" end
			local frames = size // (4 * channels)
			local w = { channels = channels, rate = rate, frames = frames }
			for c = 1, channels do w[c] = {} end
			local p = body
			for i = 1, frames do
				for c = 1, channels do
					w[c][i] = string.unpack ("<f", d, p)
					p = p + 4
				end
			end
			return w
		end
		pos = body + size + (size % 2)
	end
	return nil, path .. " has no data"
end

-- Interleaves the given mono files into one file.
function wav.write (path, rate, chans)
	local frames = #chans[1]
	local n = #chans
	local parts = {}
	for i = 1, frames do
		for c = 1, n do parts[#parts + 1] = string.pack ("<f", chans[c][i]) end
	end
	local data = table.concat (parts)
	local f = assert (io.open (path, "wb"))
	f:write ("RIFF", string.pack ("<I4", 36 + #data), "WAVE",
	         "fmt ", string.pack ("<I4I2I2I4I4I2I2", 16, 3, n, rate, rate * 4 * n, 4 * n, 32),
	         "data", string.pack ("<I4", #data), data)
	f:close ()
end

-- Largest absolute difference over the frames both files hold from frame first (1 when not
-- given), where it is, and whether the two shapes agree.
function wav.max_difference (a, b, first)
	local worst, at = 0, 0
	for c = 1, math.min (a.channels, b.channels) do
		for i = first or 1, math.min (a.frames, b.frames) do
			local e = math.abs (a[c][i] - b[c][i])
			if e > worst then worst, at = e, i end
		end
	end
	return worst, at, a.channels == b.channels and a.frames == b.frames
end

-- Root mean square of frames [first, last] over all channels.
function wav.rms (w, first, last)
	local sum, n = 0, 0
	for c = 1, w.channels do
		for i = first, last do
			sum = sum + w[c][i] * w[c][i]
			n = n + 1
		end
	end
	return math.sqrt (sum / n)
end

return wav
