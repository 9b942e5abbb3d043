set(QUORVAN_FOLDERS transport)
set(QUORVAN_USES_transport codec quorvan.h)
