// sat/qzd_rede.h — the network settings of a SAT device: the physical interface, the
// wireless network and its security, how the LAN address is obtained and the proxy. The
// device takes them as the XML document "config" (TRedeW writes it, TRedeR reads it).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::sat {

enum class TTipoInterface : std::uint8_t { infETHE, infWIFI };
enum class TSegSemFio : std::uint8_t { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum class TTipoLan : std::uint8_t { lanDHCP, lanPPPoE, lanIPFIX };

// The codes of the "config" document. Code to value compares without regard to case; a code
// without an entry gives the first value with ok false.
std::string TipoInterfaceParaCodigo(TTipoInterface valor);
TTipoInterface CodigoParaTipoInterface(bool& ok, std::string_view codigo);
std::string SegSemFioParaCodigo(TSegSemFio valor);
TSegSemFio CodigoParaSegSemFio(bool& ok, std::string_view codigo);
std::string TipoLanParaCodigo(TTipoLan valor);
TTipoLan CodigoParaTipoLan(bool& ok, std::string_view codigo);

class TRede {
 public:
  TTipoInterface tipoInter = TTipoInterface::infETHE;
  std::string SSID;
  TSegSemFio seg = TSegSemFio::segNONE;
  std::string codigo;  // pass phrase or key of the wireless network
  TTipoLan tipoLan = TTipoLan::lanDHCP;
  std::string lanIP;
  std::string lanMask;
  std::string lanGW;
  std::string lanDNS1;
  std::string lanDNS2;
  std::string usuario;  // PPPoE user
  std::string senha;    // PPPoE password
  int32_t proxy = 0;    // 0 none, 1 configured proxy, 2 transparent proxy
  std::string proxy_ip;
  int32_t proxy_porta = 0;
  std::string proxy_user;
  std::string proxy_senha;

  // Back to the defaults: empty texts, zero numbers, cable, no security, DHCP.
  void Clear();

  // The "config" document generated now: UTF-8 with its declaration, indented by three
  // blanks per level.
  std::string GetXMLString();
  // Reads a "config" document into this object (TRedeR, which clears it first).
  void SetXMLString(std::string_view AValue);
  std::string AsXMLString() { return GetXMLString(); }
  void SetAsXMLString(std::string_view AValue) { SetXMLString(AValue); }

  // Reads the file's document; true.
  bool LoadFromFile(const std::string& AFileName);
  // Writes AsXMLString to the file, replacing it; true. ApenasTagsAplicacao changes nothing.
  bool SaveToFile(const std::string& AFileName, bool ApenasTagsAplicacao = false);
};

}  // namespace orvo::sat
