#include "nfe/events/nfe_ret_env_evento.h"

#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_evento_grupos.h"
#include "nfe/events/nfe_evento_leitura.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using namespace dfe::resposta;

void LerRespostaDoEvento(const TOrvoXmlNode* inf, TRetInfEvento& r) {
  r.XML = inf->OuterXml();
  r.Id = Atributo(inf, "Id");
  r.tpAmb = Ambiente(inf);
  r.verAplic = Texto(inf, "verAplic");
  r.cOrgao = Inteiro(inf, "cOrgao");
  r.cStat = Inteiro(inf, "cStat");
  r.xMotivo = Texto(inf, "xMotivo");
  r.chNFe = Texto(inf, "chNFe");
  r.tpEvento = CodigoDeEvento(inf, "tpEvento", teNaoMapeado,
                              [](bool& certo, const std::string& t) { return TextToTpEventoNFe(certo, t); });
  r.xEvento = Texto(inf, "xEvento");
  r.nSeqEvento = Inteiro(inf, "nSeqEvento");
  r.CNPJDest = Texto(inf, "CNPJDest");
  if (r.CNPJDest.empty()) r.CNPJDest = Texto(inf, "CPFDest");
  r.emailDest = Texto(inf, "emailDest");
  r.cOrgaoAutor = Inteiro(inf, "cOrgaoAutor");
  r.dhRegEvento = DataHora(inf, "dhRegEvento");
  r.nProt = Texto(inf, "nProt");
  for (const TOrvoXmlNode* pend : inf->Childrens().FindAll("chNFePend"))
    r.chNFePend.New()->ChavePend = rtl::VarToStr(dfe::ConteudoTipadoDoNo(pend, tcStr));
}

}  // namespace

TcCredPres detail::CCredPresDoNumero(const std::string& texto) {
  int32_t numero = 0;
  if (!rtl::TryStrToInt(texto, numero) || numero < 1 || numero > 13)
    throw foundation::EOrvoException("Valor string inválido para TcCredPres: " + texto);
  return static_cast<TcCredPres>(numero);
}

bool TRetEventoNFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;

    // The batch head: the batch's own data and every reply item.
    const auto lerCabecalho = [&](const TOrvoXmlNode* no) {
      versao = Atributo(no, "versao");
      idLote = rtl::VarToInt64(Conteudo(no, "idLote", tcInt64));
      if (!Texto(no, "tpAmb").empty()) tpAmb = Ambiente(no);
      verAplic = Texto(no, "verAplic");
      cOrgao = Inteiro(no, "cOrgao");
      cStat = Inteiro(no, "cStat");
      xMotivo = Texto(no, "xMotivo");
      for (const TOrvoXmlNode* ret : no->Childrens().FindAll("retEvento"))
        if (const TOrvoXmlNode* inf = Filho(ret, "infEvento")) LerRespostaDoEvento(inf, retEvento.New()->RetInfEvento);
    };
    const auto exigir = [](const TOrvoXmlNode* no, std::string_view tag) {
      const TOrvoXmlNode* filho = Filho(no, tag);
      if (!filho) throw dfe::EOrvoXmlException("Elemento " + std::string(tag) + " não encontrado");
      return filho;
    };

    const std::string_view nome = raiz->LocalNameView();
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = Atributo(raiz, "versao");
      LerInfEventoNFe(Filho(exigir(raiz, "evento"), "infEvento"), InfEvento);
      lerCabecalho(raiz);
    } else if (nome == "NFeDFe") {
      const TOrvoXmlNode* proc = exigir(exigir(raiz, "procEventoNFe"), "procEventoNFe");
      versao = Atributo(proc, "versao");
      LerInfEventoNFe(Filho(exigir(proc, "evento"), "infEvento"), InfEvento);
      lerCabecalho(raiz);
    } else if (nome == "retEnvEvento") {
      lerCabecalho(raiz);
    } else if (nome == "evento") {
      LerInfEventoNFe(Filho(raiz, "infEvento"), InfEvento);
    }
    dfe::LerAssinaturaXml(raiz->Childrens().Find("Signature"), signature);
    return true;
  });
}

}  // namespace orvo::nfe
