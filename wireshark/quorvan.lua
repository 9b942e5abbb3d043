-- Wireshark dissector for what the Quorvan station captures on serial and TCP
-- lines (pcapng link type LINKTYPE_USER0): each packet holds the octets as
-- they were on the line, flags and escapes included, and may be a PMPP frame,
-- a PPP frame (RFC 1662 framing), a half frame or noise.
--   PMPP: address (drop and group), control, IPI, information, FCS-16 checked;
--         SNMP goes to Wireshark's SNMP dissector, STMP is decoded here.
--   PPP:  address, control and protocol; LCP and CHAP go to Wireshark's PPP
--         dissectors, NTCIP messages (0x00C1) are decoded as in PMPP.
-- Use: tshark -X lua_script:quorvan.lua -r capture.pcapng, or copy the file
-- into Wireshark's personal plugins folder.

local FLAG = 0x7E
local ESCAPE = 0x7D

local pmpp = Proto("pmpp", "NTCIP PMPP Frame")
local stmp = Proto("stmp", "NTCIP Simple Transportation Management Protocol")

local fcs_status_names = { [1] = "Good", [2] = "Bad" }
local control_names = { [0x03] = "UI", [0x13] = "UI, poll", [0x33] = "UI (all stations)" }
local ipi_names = {
    [0x21] = "IP", [0xC0] = "NTCIP Class A", [0xC1] = "NTCIP Class B",
    [0xC021] = "LCP", [0xC223] = "CHAP",
}
local piece_names = { [1] = "PMPP frame", [2] = "PPP frame", [3] = "Half frame", [4] = "Noise" }

local f = pmpp.fields
f.piece = ProtoField.uint8("pmpp.piece", "Piece", base.DEC, piece_names)
f.address_octets = ProtoField.bytes("pmpp.address_octets", "Address octets")
f.drop = ProtoField.uint16("pmpp.drop", "Drop address", base.DEC)
f.group = ProtoField.bool("pmpp.group", "Group address")
f.control = ProtoField.uint8("pmpp.control", "Control", base.HEX, control_names)
f.ipi = ProtoField.uint16("pmpp.ipi", "Initial protocol identifier", base.HEX, ipi_names)
f.information = ProtoField.bytes("pmpp.information", "Information")
f.fcs = ProtoField.uint16("pmpp.fcs", "FCS", base.HEX)
f.fcs_status = ProtoField.uint8("pmpp.fcs.status", "FCS status", base.DEC, fcs_status_names)
f.ppp_address = ProtoField.uint8("pmpp.ppp.address", "PPP address", base.HEX)
f.ppp_control = ProtoField.uint8("pmpp.ppp.control", "PPP control", base.HEX)
f.ppp_protocol = ProtoField.uint16("pmpp.ppp.protocol", "PPP protocol", base.HEX, ipi_names)
f.noise = ProtoField.bytes("pmpp.noise", "Octets outside any frame")

local e_bad_fcs = ProtoExpert.new("pmpp.fcs.bad", "Bad FCS", expert.group.CHECKSUM, expert.severity.ERROR)
local e_half = ProtoExpert.new("pmpp.half_frame", "Frame without its closing flag", expert.group.MALFORMED,
                               expert.severity.WARN)
local e_noise = ProtoExpert.new("pmpp.noise.expert", "Octets outside any frame", expert.group.PROTOCOL,
                                expert.severity.WARN)
local e_escape = ProtoExpert.new("pmpp.escape.lone", "Escape octet without the octet it escapes",
                                 expert.group.MALFORMED, expert.severity.ERROR)
local e_short = ProtoExpert.new("pmpp.short", "Frame too short for its fields", expert.group.MALFORMED,
                                expert.severity.ERROR)
local e_control = ProtoExpert.new("pmpp.control.bad", "Control octet not 0x03, 0x13 or 0x33",
                                  expert.group.PROTOCOL, expert.severity.WARN)
local e_ipi = ProtoExpert.new("pmpp.ipi.unknown", "Unknown IPI", expert.group.PROTOCOL, expert.severity.WARN)
pmpp.experts = { e_bad_fcs, e_half, e_noise, e_escape, e_short, e_control, e_ipi }

-- STMP ----------------------------------------------------------------------

local stmp_types = {
    [0x8] = "Get", [0x9] = "Set", [0xA] = "Set without reply", [0xB] = "Get-next",
    [0xC] = "Get response", [0xD] = "Set response", [0xE] = "Error response", [0xF] = "Trap",
}
local stmp_errors = {
    [1] = "tooBig", [2] = "noSuchName", [3] = "badValue", [4] = "readOnly", [5] = "genErr",
}
local ber_types = {
    [0x02] = "INTEGER", [0x04] = "OCTET STRING", [0x05] = "NULL", [0x06] = "OBJECT IDENTIFIER",
    [0x30] = "SEQUENCE", [0x40] = "IpAddress", [0x41] = "Counter", [0x42] = "Gauge",
    [0x43] = "TimeTicks", [0x44] = "Opaque",
}

local s = stmp.fields
s.header = ProtoField.uint8("stmp.header", "Header", base.HEX)
s.type = ProtoField.uint8("stmp.type", "Message type", base.HEX, stmp_types, 0xF0)
s.encoding = ProtoField.uint8("stmp.encoding", "Object encoding", base.DEC,
                              { [0] = "OIDs from the NEMA node", [14] = "OIDs from the ROOT", [15] = "Invalid" },
                              0x0F)
s.dynobj = ProtoField.uint8("stmp.dynobj", "Dynamic object", base.DEC)
s.binding = ProtoField.none("stmp.binding", "Binding")
s.oid = ProtoField.string("stmp.oid", "Object identifier")
s.value_type = ProtoField.uint8("stmp.value.type", "Value type", base.HEX, ber_types)
s.value = ProtoField.string("stmp.value", "Value")
s.values = ProtoField.bytes("stmp.dynamic_values", "Dynamic object values")
s.error_status = ProtoField.uint8("stmp.error_status", "Error status", base.DEC, stmp_errors)
s.error_index = ProtoField.uint32("stmp.error_index", "Error index", base.DEC)
local e_stmp = ProtoExpert.new("stmp.malformed", "STMP message does not decode", expert.group.MALFORMED,
                               expert.severity.ERROR)
stmp.experts = { e_stmp }

local NEMA_PREFIX = "1.3.6.1.4.1.1206"

-- One BER element at offset of tvb: tag, content offset, content length, and
-- the offset after it; nothing when it does not fit.
local function ber_element(tvb, offset)
    local size = tvb:len()
    if offset + 2 > size then return nil end
    local tag = tvb(offset, 1):uint()
    local first = tvb(offset + 1, 1):uint()
    local content = offset + 2
    local length = first
    if first >= 0x80 then
        local count = first - 0x80
        if count == 0 or count > 3 or content + count > size then return nil end
        length = tvb(content, count):uint()
        content = content + count
    end
    if content + length > size then return nil end
    return tag, content, length, content + length
end

-- Sub-identifiers in base 128, as dotted text; nothing when one is unfinished.
local function sub_identifiers(tvb, offset, length)
    local parts, value, open = {}, 0, false
    for i = offset, offset + length - 1 do
        local octet = tvb(i, 1):uint()
        value = value * 128 + bit32.band(octet, 0x7F)
        open = octet >= 0x80
        if not open then
            parts[#parts + 1] = tostring(value)
            value = 0
        end
    end
    if open then return nil end
    return table.concat(parts, ".")
end

local function oid_text(tvb, offset, length, from_nema)
    local rest = sub_identifiers(tvb, offset, length)
    if rest == nil then return nil end
    if from_nema then
        if rest == "" then return NEMA_PREFIX end
        return NEMA_PREFIX .. "." .. rest
    end
    if length == 0 then return "" end
    local first = tonumber(rest:match("^%d+"))
    local x = math.min(math.floor(first / 40), 2)
    return x .. "." .. (first - 40 * x) .. rest:sub(#tostring(first) + 1)
end

local function value_text(tvb, tag, offset, length, from_nema)
    if tag == 0x02 or (tag >= 0x41 and tag <= 0x43) then
        if length == 0 or length > 6 then return nil end
        local number = tvb(offset, length):uint64():tonumber()
        if tag == 0x02 and tvb(offset, 1):uint() >= 0x80 then number = number - 2 ^ (8 * length) end
        return string.format("%d", number)
    elseif tag == 0x05 then
        return "NULL"
    elseif tag == 0x06 then
        return oid_text(tvb, offset, length, from_nema)
    elseif tag == 0x40 and length == 4 then
        return string.format("%d.%d.%d.%d", tvb(offset, 1):uint(), tvb(offset + 1, 1):uint(),
                             tvb(offset + 2, 1):uint(), tvb(offset + 3, 1):uint())
    elseif length == 0 then
        return '""'
    end
    local printable = true
    for i = offset, offset + length - 1 do
        local octet = tvb(i, 1):uint()
        if octet < 0x20 or octet > 0x7E then printable = false end
    end
    if printable then return '"' .. tvb(offset, length):string() .. '"' end
    return tostring(tvb(offset, length):bytes())
end

-- An OID element, then a value element when with_value; the offset after them.
local function stmp_binding(tvb, tree, offset, stop, from_nema, with_value)
    local tag, content, length, after = ber_element(tvb, offset)
    if tag ~= 0x06 or after > stop then return nil end
    local oid = oid_text(tvb, content, length, from_nema)
    if oid == nil then return nil end
    local binding = tree:add(s.binding, tvb(offset, stop - offset))
    binding:add(s.oid, tvb(offset, after - offset), oid)
    binding:set_text(oid)
    if not with_value then return after, binding end
    local vtag, vcontent, vlength, vafter = ber_element(tvb, after)
    if vtag == nil or vafter > stop then return nil end
    local text = value_text(tvb, vtag, vcontent, vlength, from_nema)
    if text == nil then return nil end
    binding:add(s.value_type, tvb(after, 1))
    binding:add(s.value, tvb(after, vafter - after), text)
    binding:set_text(oid .. " = " .. (ber_types[vtag] or string.format("0x%02x", vtag)) .. ": " .. text)
    return vafter
end

-- The identifier-value form: one binding, or several in one SEQUENCE, each a
-- SEQUENCE when values come with the identifiers.
local function stmp_bindings(tvb, tree, offset, from_nema, with_value)
    local size = tvb:len()
    if offset == size then return false end
    local tag, content, length, after = ber_element(tvb, offset)
    if tag == nil or after ~= size then return false end
    local function one(at, stop)
        if not with_value then return stmp_binding(tvb, tree, at, stop, from_nema, false) end
        local btag, bcontent, _, bafter = ber_element(tvb, at)
        if btag ~= 0x30 or bafter > stop then return nil end
        local done = stmp_binding(tvb, tree, bcontent, bafter, from_nema, true)
        if done ~= bafter then return nil end
        return bafter
    end
    if tag == 0x06 or (with_value and tag == 0x30 and tvb(content, 1):uint() == 0x06) then
        return one(offset, size) == size
    end
    if tag ~= 0x30 then return false end
    local at = content
    while at < after do
        at = one(at, after)
        if at == nil then return false end
    end
    return true
end

function stmp.dissector(tvb, pinfo, tree)
    pinfo.cols.protocol = "STMP"
    local subtree = tree:add(stmp, tvb())
    local header = tvb(0, 1):uint()
    local kind = bit32.rshift(header, 4)
    local encoding = bit32.band(header, 0x0F)
    local header_item = subtree:add(s.header, tvb(0, 1))
    header_item:add(s.type, tvb(0, 1))
    header_item:add(s.encoding, tvb(0, 1))
    local name = stmp_types[kind] or "Unknown"
    pinfo.cols.info = "STMP " .. name
    local size = tvb:len()
    local decoded = true
    if encoding >= 1 and encoding <= 13 then
        header_item:add(s.dynobj, tvb(0, 1), encoding)
        pinfo.cols.info:append(", dynamic object " .. encoding)
        if size > 1 then subtree:add(s.values, tvb(1, size - 1)) end
    elseif kind == 0xE then
        if size < 3 then
            decoded = false
        else
            subtree:add(s.error_status, tvb(1, 1))
            subtree:add(s.error_index, tvb(2, 1))
            pinfo.cols.info:append(" " .. (stmp_errors[tvb(1, 1):uint()] or "?") .. ", index " .. tvb(2, 1):uint())
            decoded = size == 3
        end
    elseif kind == 0xD then
        decoded = size == 1
    elseif kind == 0x8 or kind == 0xB then
        decoded = encoding ~= 15 and stmp_bindings(tvb, subtree, 1, encoding == 0, false)
    elseif kind == 0x9 or kind == 0xA or kind == 0xC then
        decoded = encoding ~= 15 and stmp_bindings(tvb, subtree, 1, encoding == 0, true)
    end
    if not decoded then subtree:add_proto_expert_info(e_stmp) end
    return size
end

-- The frame -----------------------------------------------------------------

local FCS_TABLE = {}
for i = 0, 255 do
    local value = i
    for _ = 1, 8 do
        if bit32.band(value, 1) == 1 then value = bit32.bxor(bit32.rshift(value, 1), 0x8408)
        else value = bit32.rshift(value, 1) end
    end
    FCS_TABLE[i] = value
end

local function fcs16(bytes, count)
    local fcs = 0xFFFF
    for i = 0, count - 1 do
        fcs = bit32.bxor(bit32.rshift(fcs, 8), FCS_TABLE[bit32.band(bit32.bxor(fcs, bytes:get_index(i)), 0xFF)])
    end
    return bit32.bxor(fcs, 0xFFFF)
end

local snmp_dissector = Dissector.get("snmp")
local ppp_protocols = DissectorTable.get("ppp.protocol")

-- Runs another dissector on the information field. One that meets a message
-- it cannot read marks it Malformed in its own tree and raises an error,
-- which ends its part only: the frame's fields stay as they were decoded.
local function hand_over(dissect)
    pcall(dissect)
end

-- An NTCIP message (IPI 0xC0 or 0xC1): STMP when the first octet has its high
-- bit set, SNMP otherwise.
local function ntcip_message(tvb, pinfo, tree)
    if tvb:len() == 0 then return end
    if tvb(0, 1):uint() >= 0x80 then
        hand_over(function() stmp.dissector:call(tvb, pinfo, tree) end)
    else
        hand_over(function() snmp_dissector:call(tvb, pinfo, tree) end)
    end
end

local function add_fcs(body, bytes, subtree)
    local size = body:len()
    local sent = body(size - 2, 2):le_uint()
    local item = subtree:add(f.fcs, body(size - 2, 2), sent)
    local good = fcs16(bytes, size - 2) == sent
    item:add(f.fcs_status, body(size - 2, 2), good and 1 or 2)
    if not good then item:add_proto_expert_info(e_bad_fcs) end
    return good
end

local function pmpp_fields(body, pinfo, tree, subtree)
    local size = body:len()
    local first = body(0, 1):uint()
    local address_length = bit32.band(first, 1) == 1 and 1 or 2
    if size < address_length + 3 then
        subtree:add_proto_expert_info(e_short)
        return
    end
    local address = subtree:add(f.address_octets, body(0, address_length))
    local last = body(address_length - 1, 1):uint()
    local drop = bit32.rshift(last, 2)
    if address_length == 2 then drop = bit32.rshift(first, 1) * 64 + bit32.band(drop, 0x3F) end
    address:add(f.drop, body(0, address_length), drop)
    address:add(f.group, body(address_length - 1, 1), bit32.band(last, 2) == 2)
    local control = body(address_length, 1):uint()
    local control_item = subtree:add(f.control, body(address_length, 1))
    if control ~= 0x03 and control ~= 0x13 and control ~= 0x33 then control_item:add_proto_expert_info(e_control) end
    pinfo.cols.info = "PMPP drop " .. drop
    local at = address_length + 1
    if at == size - 2 then return end  -- address, control and FCS only
    local ipi_length = bit32.band(body(at, 1):uint(), 1) == 1 and 1 or 2
    if at + ipi_length > size - 2 then
        subtree:add_proto_expert_info(e_short)
        return
    end
    local ipi = body(at, ipi_length):uint()
    local ipi_item = subtree:add(f.ipi, body(at, ipi_length))
    at = at + ipi_length
    if ipi_names[ipi] == nil then ipi_item:add_proto_expert_info(e_ipi) end
    if size - 2 == at then return end
    local information = body(at, size - 2 - at)
    subtree:add(f.information, information)
    if ipi == 0xC0 or ipi == 0xC1 then
        ntcip_message(information:tvb(), pinfo, tree)
    elseif ipi_names[ipi] ~= nil then
        hand_over(function() ppp_protocols:try(ipi, information:tvb(), pinfo, tree) end)
    end
end

local function ppp_fields(body, pinfo, tree, subtree)
    local size = body:len()
    if size < 6 then
        subtree:add_proto_expert_info(e_short)
        return
    end
    subtree:add(f.ppp_address, body(0, 1))
    subtree:add(f.ppp_control, body(1, 1))
    subtree:add(f.ppp_protocol, body(2, 2))
    local protocol = body(2, 2):uint()
    pinfo.cols.info = "PPP " .. (ipi_names[protocol] or string.format("0x%04x", protocol))
    if size == 6 then return end
    subtree:add(f.information, body(4, size - 6))
    local information = body(4, size - 6):tvb()
    if protocol == 0xC1 or protocol == 0xC0 then
        ntcip_message(information, pinfo, tree)
    elseif ppp_protocols:get_dissector(protocol) == nil then
        subtree:add_proto_expert_info(e_ipi)
    else
        hand_over(function() ppp_protocols:try(protocol, information, pinfo, tree) end)
    end
end

function pmpp.dissector(tvb, pinfo, tree)
    local size = tvb:len()
    if size == 0 then return 0 end
    pinfo.cols.protocol = "PMPP"
    local subtree = tree:add(pmpp, tvb())
    if tvb(0, 1):uint() ~= FLAG then
        subtree:add(f.piece, tvb(0, 0), 4)
        subtree:add(f.noise, tvb()):add_proto_expert_info(e_noise)
        pinfo.cols.info = "Noise, " .. size .. " octets"
        return size
    end
    local closed = size >= 2 and tvb(size - 1, 1):uint() == FLAG
    if not closed then
        subtree:add(f.piece, tvb(0, 0), 3)
        subtree:add_proto_expert_info(e_half)
        pinfo.cols.info = "Half frame, " .. size .. " octets"
        return size
    end
    -- The octets between the flags, escapes undone.
    local bytes = ByteArray.new()
    local stuffed = tvb:bytes(1, size - 2)
    local i = 0
    while i < stuffed:len() do
        local octet = stuffed:get_index(i)
        if octet == ESCAPE then
            if i + 1 >= stuffed:len() then
                subtree:add_proto_expert_info(e_escape)
                return size
            end
            i = i + 1
            octet = bit32.bxor(stuffed:get_index(i), 0x20)
        end
        bytes:append(ByteArray.new(string.format("%02x", octet)))
        i = i + 1
    end
    if bytes:len() < 2 then
        subtree:add(f.piece, tvb(0, 0), 1)
        subtree:add_proto_expert_info(e_short)
        return size
    end
    local body = bytes:tvb("Frame without flags and escapes")
    local is_ppp = bytes:len() >= 2 and bytes:get_index(0) == 0xFF and bytes:get_index(1) == 0x03
    subtree:add(f.piece, tvb(0, 0), is_ppp and 2 or 1)
    if is_ppp then
        subtree:set_text("PPP frame (RFC 1662 framing)")
        ppp_fields(body, pinfo, tree, subtree)
    else
        pmpp_fields(body, pinfo, tree, subtree)
    end
    add_fcs(body, bytes, subtree)
    return size
end

DissectorTable.get("wtap_encap"):add(wtap_encaps.USER0, pmpp)
