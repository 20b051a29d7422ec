#include "monitor/nfe/leitor_ini_evento.h"

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/nfe/internal/leitura_ini_nfe.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/events/nfe_env_evento.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using leitura_ini::Secao;
using leitura_ini::TValores;
using orvo::nfe::TDetEvento;
using orvo::nfe::TInfEvento;
using orvo::dfe::TOrvoTipoEvento;

// An amount of the form held to four decimals: the decimal value rounded, a half to the even
// digit (0,00015 is 0.0002, 0,00005 is 0), never the binary fraction the text became.
orvo::rtl::Currency Valor(const TValores& ini, std::string_view secao, std::string_view chave) {
  return orvo::rtl::Currency(orvo::foundation::ArredondarNBR5891(ini.Decimal(secao, {chave}, 0), 4));
}

void LerEPEC(const TValores& ini, const std::string& secao, TDetEvento& d) {
  d.cOrgaoAutor = ini.Inteiro(secao, {"cOrgaoAutor"}, 0);
  d.tpAutor = ini.Codigo([](bool& ok, std::string_view t) { return orvo::nfe::TextToTpAutor(ok, t); }, secao,
                         {"tpAutor"}, "1");
  d.verAplic = ini.Texto(secao, {"verAplic"}, "1.0");
  d.dhEmi = orvo::rtl::Now();
  d.tpNF = ini.Codigo([](bool& ok, std::string_view t) { return orvo::dfe::CodigoParaTipoNFe(ok, t); }, secao,
                      {"tpNF"}, "1");
  d.IE = ini.Texto(secao, {"IE"});
  d.dest.UF = ini.Texto("DEST", {"UF"});
  d.dest.CNPJCPF = ini.Texto("DEST", {"CNPJCPF"});
  d.dest.IE = ini.Texto("DEST", {"IE"});
  d.vNF = Valor(ini, secao, "vNF");
  d.vICMS = Valor(ini, secao, "vICMS");
  d.vST = Valor(ini, secao, "vST");
}

// The layout code of the event: a code of digits the table lacks is an event type newer than the
// table (not mapped), which the service judges; a text that is no code is the form's error.
TOrvoTipoEvento TipoDoEvento(const TValores& ini, const std::string& secao) {
  const std::string codigo = ini.Texto(secao, {"tpEvento"});
  const std::string_view t = orvo::rtl::TrimView(codigo);
  if (!t.empty() && t.find_first_not_of("0123456789") != std::string_view::npos)
    orvo::foundation::ErroCodigoDoIni(secao, "tpEvento", codigo);
  bool ok = false;
  return orvo::nfe::TextToTpEventoNFe(ok, t);
}

void LerOutroEvento(const TValores& ini, const std::string& secao, TDetEvento& d) {
  d.xCorrecao = ini.Texto(secao, {"xCorrecao"});
  d.SetxCondUso(ini.Texto(secao, {"xCondUso"}));
  d.nProt = ini.Texto(secao, {"nProt"});
  d.xJust = ini.Texto(secao, {"xJust"});
}

}  // namespace

void LerIniEvento(std::string_view parametro, orvo::nfe::TEventoNFe& lote, bool CartaCorrecao) {
  orvo::rtl::TMemIniFile arquivo;
  CarregarFormulario(parametro, arquivo);
  const TValores ini(arquivo);
  lote.idLote = ini.Inteiro("EVENTO", {"idLote"}, ini.Inteiro("CCE", {"idLote"}, 0));
  lote.Evento.Clear();
  for (int n = 1; n <= leitura_ini::kMaximoDaLista; ++n) {
    const std::string secao = Secao("EVENTO", n);
    const std::string chNFe = ini.Texto(secao, {"chNFe"}, leitura_ini::kFim);
    if (chNFe.empty() || chNFe == leitura_ini::kFim) break;
    TInfEvento& e = lote.Evento.New()->InfEvento;
    e.SetcOrgao(ini.Inteiro(secao, {"cOrgao"}, 0));
    e.CNPJ = ini.Texto(secao, {"CNPJ"});
    e.chNFe = chNFe;
    e.dhEvento = orvo::rtl::Now();
    e.tpEvento = CartaCorrecao ? TOrvoTipoEvento::teCCe : TipoDoEvento(ini, secao);
    e.nSeqEvento = ini.Inteiro(secao, {"nSeqEvento"}, 1);
    e.versaoEvento = ini.Texto(secao, {"versaoEvento"}, "1.00");
    if (e.tpEvento == TOrvoTipoEvento::teEPECNFe)
      LerEPEC(ini, secao, e.detEvento);
    else
      LerOutroEvento(ini, secao, e.detEvento);
  }
}

}  // namespace orvo::monitor
