#include "sat/qzd_rede_w.h"

#include <limits>

#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {
using enum dfe::TOrvoTipoCampo;
}  // namespace

void TRedeW::CampoSecreto(std::string_view ID, std::string_view TAG, int16_t max, const std::string& valor,
                          std::string_view Descricao) {
  if (rtl::Utf8Length(valor) > max) FGerador.wAlerta(ID, TAG, Descricao, "Tamanho maior que o máximo permitido");
  // The size is checked above on the text as typed, so the generator sees no bound and
  // writes the escaped text without its own treatment.
  FGerador.wCampo(tcStrOrig, ID, TAG, 1, std::numeric_limits<int16_t>::max(), 0,
                  foundation::TraduzirEntidadesXml(valor), Descricao, false);
}

bool TRedeW::GerarXml() {
  const TRede& rede = FRede;
  FGerador.ArquivoFormatoXML.clear();
  FGerador.ArquivoFormatoTXT.clear();
  FGerador.LayoutArquivoTXT.Clear();
  FGerador.ListaDeAlertas.Clear();
  FGerador.Opcoes.FNivelIdentacao = 0;

  FGerador.wTexto(foundation::kDeclaracaoXmlUtf8);
  if (FGerador.Opcoes.IdentarXML) FGerador.wTexto("\r\n");
  FGerador.wGrupo("config");
  FGerador.wCampo(tcStr, "", "tipoInter", 1, 4, 1, TipoInterfaceParaCodigo(rede.tipoInter), "Tipo de interface");
  if (rede.tipoInter == TTipoInterface::infWIFI) {
    FGerador.wCampo(tcStr, "", "SSID", 1, 32, 0, rede.SSID, "Nome da rede sem fio");
    FGerador.wCampo(tcStr, "", "seg", 1, 25, 0, SegSemFioParaCodigo(rede.seg), "Segurança da rede sem fio");
    CampoSecreto("", "codigo", 64, rede.codigo, "Senha da rede sem fio");
  }
  FGerador.wCampo(tcStr, "", "tipoLan", 1, 8, 1, TipoLanParaCodigo(rede.tipoLan), "Tipo de rede local");
  if (rede.tipoLan == TTipoLan::lanPPPoE) {
    FGerador.wCampo(tcStr, "", "usuario", 1, 64, 0, rede.usuario, "Usuário PPPoE");
    CampoSecreto("", "senha", 64, rede.senha, "Senha PPPoE");
  }
  if (rede.tipoLan == TTipoLan::lanIPFIX) {
    FGerador.wCampo(tcStr, "", "lanIP", 1, 15, 0, rede.lanIP, "Endereço IP");
    FGerador.wCampo(tcStr, "", "lanMask", 1, 15, 0, rede.lanMask, "Máscara de rede");
    FGerador.wCampo(tcStr, "", "lanGW", 1, 15, 0, rede.lanGW, "Gateway");
    FGerador.wCampo(tcStr, "", "lanDNS1", 1, 15, 0, rede.lanDNS1, "DNS preferencial");
    FGerador.wCampo(tcStr, "", "lanDNS2", 1, 15, 0, rede.lanDNS2, "DNS alternativo");
  }
  FGerador.wCampo(tcInt, "", "proxy", 1, 1, 1, rede.proxy, "Proxy");
  if (rede.proxy > 0) {
    FGerador.wCampo(tcStr, "", "proxy_ip", 1, 15, 0, rede.proxy_ip, "Endereço do proxy");
    FGerador.wCampo(tcInt, "", "proxy_porta", 1, 5, 0, rede.proxy_porta, "Porta do proxy");
    FGerador.wCampo(tcStr, "", "proxy_user", 1, 64, 0, rede.proxy_user, "Usuário do proxy");
    CampoSecreto("", "proxy_senha", 64, rede.proxy_senha, "Senha do proxy");
  }
  FGerador.wGrupo("/config");
  return FGerador.ListaDeAlertas.Count() == 0;
}

}  // namespace orvo::sat
