#include "sat/qzd_rede_r.h"

#include "dfe/xml/campos_do_leitor.h"
#include "platform/rtl/variant.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using dfe::TLeitor;

std::string Texto(TLeitor& l, std::string_view tag) { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
// Numbers and codes that are none of their kind stop the reading naming the field, never a 0 or
// the table's first value (no security for a network whose security does not read).
int32_t Inteiro(TLeitor& l, std::string_view tag) { return dfe::InteiroDoLeitor(l, tag); }
template <class FConverter>
auto Codigo(TLeitor& l, std::string_view tag, FConverter&& converter) {
  return dfe::CodigoDoLeitor(l, tag, converter);
}

}  // namespace

bool TRedeR::LerXml() {
  TRede& rede = FRede;
  rede.Clear();
  if (Leitor.rExtrai(1, "config").empty()) return true;

  rede.tipoInter =
      Codigo(Leitor, "tipoInter", [](bool& ok, const std::string& t) { return CodigoParaTipoInterface(ok, t); });
  rede.SSID = Texto(Leitor, "SSID");
  rede.seg = Codigo(Leitor, "seg", [](bool& ok, const std::string& t) { return CodigoParaSegSemFio(ok, t); });
  rede.codigo = Texto(Leitor, "codigo");
  rede.tipoLan = Codigo(Leitor, "tipoLan", [](bool& ok, const std::string& t) { return CodigoParaTipoLan(ok, t); });
  rede.lanIP = Texto(Leitor, "lanIP");
  rede.lanMask = Texto(Leitor, "lanMask");
  rede.lanGW = Texto(Leitor, "lanGW");
  rede.lanDNS1 = Texto(Leitor, "lanDNS1");
  rede.lanDNS2 = Texto(Leitor, "lanDNS2");
  rede.usuario = Texto(Leitor, "usuario");
  rede.senha = Texto(Leitor, "senha");
  rede.proxy = Inteiro(Leitor, "proxy");
  rede.proxy_ip = Texto(Leitor, "proxy_ip");
  rede.proxy_porta = Inteiro(Leitor, "proxy_porta");
  rede.proxy_user = Texto(Leitor, "proxy_user");
  rede.proxy_senha = Texto(Leitor, "proxy_senha");
  return true;
}

}  // namespace orvo::sat
