#pragma once

// The SIP engine's private data folders, which hold the door codes: in
// QDir::tempPath(), this prefix and six random characters (QTemporaryDir's XXXXXX).
constexpr char SipDataFolderPrefix[] = "domivox-sip-";
