#!/usr/bin/env python3
"""pysnmp as a second SNMP manager against a field device over UDP.

Usage: pysnmp_manager.py HOST PORT

Each exchange is built and read by pysnmp's own SNMPv1 and SNMPv2c message
codec (not by the station's), sent from a socket of its own, and its result
printed as one line "NAME: WHAT"; the test compares the lines.
"""
import socket
import sys

from pyasn1.codec.ber import decoder, encoder
from pysnmp.proto import api

V1 = api.protoModules[api.protoVersion1]
V2C = api.protoModules[api.protoVersion2c]
COMMUNITY = 'Orchid'
DEMO = '1.3.6.1.4.1.1206.4.2.99.1'
DEMO_INTEGER = DEMO + '.1.0'
DEMO_BYTE = DEMO + '.2.0'
DEMO_NAME = DEMO + '.6.0'


def message(module, pdu_class, request_id, bindings):
    pdu = pdu_class()
    module.apiPDU.setDefaults(pdu)
    module.apiPDU.setRequestID(pdu, request_id)
    module.apiPDU.setVarBinds(pdu, bindings)
    whole = module.Message()
    module.apiMessage.setDefaults(whole)
    module.apiMessage.setCommunity(whole, COMMUNITY)
    module.apiMessage.setPDU(whole, pdu)
    return encoder.encode(whole)


def exchange(peer, octets, patience=2.0):
    """The answer's (request id, error status, error index, bindings), or None."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.settimeout(patience)
        sock.sendto(octets, peer)
        try:
            answer = sock.recv(65535)
        except socket.timeout:
            return None
    whole, _ = decoder.decode(answer, asn1Spec=V1.Message())
    pdu = V1.apiMessage.getPDU(whole)
    return (int(V1.apiPDU.getRequestID(pdu)), int(V1.apiPDU.getErrorStatus(pdu)),
            int(V1.apiPDU.getErrorIndex(pdu)), V1.apiPDU.getVarBinds(pdu), len(answer))


def say(name, what):
    print('%s: %s' % (name, what), flush=True)


def outcome(answer):
    if answer is None:
        return 'no answer'
    request_id, status, index, bindings, _ = answer
    return 'id %d status %d index %d bindings %d' % (request_id, status, index, len(bindings))


def main():
    peer = (sys.argv[1], int(sys.argv[2]))
    null = V1.Null('')

    # Request ids at both ends of what a 32-bit id may be, echoed exactly;
    # one beyond is discarded.
    for request_id in (0, 1, 2147483647, -1, -2147483648, 2147483648):
        answer = exchange(peer, message(V1, V1.GetRequestPDU, request_id, [(DEMO_INTEGER, null)]))
        say('get id %d' % request_id, outcome(answer))

    # Twenty-six bindings in one message, longer than 512 octets.
    answer = exchange(peer, message(V1, V1.GetRequestPDU, 26, [(DEMO_BYTE, null)] * 26))
    say('get of 26', outcome(answer))

    # A Set of about 1,400 octets, answered whole.
    text = V1.OctetString('x' * 32)
    octets = message(V1, V1.SetRequestPDU, 1400, [(DEMO_NAME, text)] * 26)
    answer = exchange(peer, octets)
    say('set of %d octets' % (len(octets) // 100 * 100), outcome(answer))
    if answer is not None:
        say('set answer octets', 'over 1300' if answer[4] > 1300 else 'only %d' % answer[4])

    # The error index names the binding that failed.
    answer = exchange(peer, message(V1, V1.SetRequestPDU, 77,
                                    [(DEMO_INTEGER, V1.Integer(5)), (DEMO_BYTE, V1.Integer(256))]))
    say('set outside the range', outcome(answer))

    # A Get without bindings is answered without bindings.
    answer = exchange(peer, message(V1, V1.GetRequestPDU, 78, []))
    say('get without bindings', outcome(answer))

    # SNMPv2c messages are discarded, as RFC 1157 has a v1 agent do.
    v2_null = V2C.Null('')
    for name, pdu_class in (('get', V2C.GetRequestPDU), ('getnext', V2C.GetNextRequestPDU),
                            ('set', V2C.SetRequestPDU), ('getbulk', V2C.GetBulkRequestPDU)):
        bindings = [(DEMO_INTEGER, V2C.Integer(3) if name == 'set' else v2_null)]
        answer = exchange(peer, message(V2C, pdu_class, 90, bindings), patience=1.0)
        say('v2c %s' % name, outcome(answer))


if __name__ == '__main__':
    main()
