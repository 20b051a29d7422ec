#include "sat/qzd_rede_r.h"

#include "platform/rtl/variant.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using dfe::TLeitor;

std::string Texto(TLeitor& l, std::string_view tag) { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
int32_t Inteiro(TLeitor& l, std::string_view tag) { return static_cast<int32_t>(rtl::VarToInt64(l.rCampo(tcInt, tag))); }

}  // namespace

bool TRedeR::LerXml() {
  TRede& rede = FRede;
  rede.Clear();
  if (Leitor.rExtrai(1, "config").empty()) return true;

  bool ok = false;
  rede.tipoInter = CodigoParaTipoInterface(ok, Texto(Leitor, "tipoInter"));
  rede.SSID = Texto(Leitor, "SSID");
  rede.seg = CodigoParaSegSemFio(ok, Texto(Leitor, "seg"));
  rede.codigo = Texto(Leitor, "codigo");
  rede.tipoLan = CodigoParaTipoLan(ok, Texto(Leitor, "tipoLan"));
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
