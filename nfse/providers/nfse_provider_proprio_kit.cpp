// nfse/providers/nfse_provider_proprio_kit.cpp — the message values, request checks, guarded
// reply readers and message lists of the own-layout providers.
#include "nfse/providers/nfse_provider_proprio_kit.h"

#include <cctype>
#include <exception>

#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {

using dfe::TOrvoXmlNode;

std::string ElementoComValor(std::string_view ANome, std::string_view AValor) {
  const std::string nome(ANome);
  return "<" + nome + ">" + EscaparMensagem(AValor) + "</" + nome + ">";
}

std::string CopiaComCredencialMascarada(const std::string& AEnvelope, const std::string& AEnviado,
                                        const std::string& AMascarado) {
  const size_t pos = AEnvelope.find(AEnviado);
  if (AEnviado.empty() || pos == std::string::npos) return {};
  std::string copia = AEnvelope;
  copia.replace(pos, AEnviado.size(), AMascarado);
  return copia;
}

void AdicionarErroProprio(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao,
                          const std::string& ACorrecao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
  m->Correcao = ACorrecao;
}

bool ConferirPedido(TNFSeWebserviceResponse& Response, std::initializer_list<TConferencia> AConferencias,
                    TModoConferencia AModo) {
  bool tudoCerto = true;
  for (const TConferencia& c : AConferencias) {
    if (!c.Falhou) continue;
    AdicionarErroProprio(Response, c.Codigo, c.Descricao);
    tudoCerto = false;
    if (AModo == TModoConferencia::Primeira) break;
  }
  return tudoCerto;
}

namespace {

void Falhou(TNFSeWebserviceResponse& Response, const std::exception& E) {
  Response.Sucesso = false;
  AdicionarErroProprio(Response, Cod999, DescricaoDaRespostaIlegivel(E));
}

void Coletar(const TOrvoXmlNode* ANo, std::string_view ANome, std::vector<const TOrvoXmlNode*>& AAchados) {
  for (const TOrvoXmlNode* filho : ANo->Childrens()) {
    if (filho->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
    if (filho->LocalNameView() == ANome)
      AAchados.push_back(filho);
    else
      Coletar(filho, ANome, AAchados);
  }
}

}  // namespace

// The guarded reading the ABRASF layouts use is the same shape: one piece serves both.
void LerRespostaXmlProprio(TNFSeWebserviceResponse& Response, const std::function<void(const TOrvoXmlNode*)>& ALer) {
  LerRespostaAbrasf(Response, ALer);
}

void LerRespostaJsonProprio(TNFSeWebserviceResponse& Response,
                            const std::function<void(foundation::TOrvoJSONObject&)>& ALer, bool ACapturarNaoJson) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroProprio(Response, Cod201, Desc201);
    return;
  }
  std::unique_ptr<foundation::TOrvoJSONObject> json;
  try {
    json = foundation::TOrvoJSONObject::Parse(Response.ArquivoRetorno);
  } catch (const std::exception& e) {
    if (!ACapturarNaoJson) throw;
    Falhou(Response, e);
    return;
  }
  try {
    ALer(*json);
  } catch (const std::exception& e) {
    Falhou(Response, e);
  }
}

std::string ChaveDoLoteNacional(foundation::TOrvoJSONObject& AJson, const std::string& AChave,
                                TNFSeWebserviceResponse& Response) {
  const std::string pedida = rtl::Trim(AChave);
  std::string achada, outra;
  if (AJson.IsJSONArray("Lote")) {
    foundation::TOrvoJSONArray* lote = AJson.GetAsJSONArray("Lote");
    for (int i = 0; i < lote->Count(); ++i) {
      const std::string chave = rtl::Trim(lote->GetItemAsJSONObject(i)->GetAsString("ChaveAcesso"));
      if (pedida.empty() || chave == pedida)
        achada = chave;
      else if (outra.empty())
        outra = chave.empty() ? "?" : chave;
    }
  }
  if (achada.empty() && Response.Erros.Count() == 0)
    AdicionarErroProprio(Response, Cod211,
                         std::string(Desc211) + (outra.empty() ? std::string()
                                                               : " A resposta traz o evento da NFS-e " + outra +
                                                                     ", não o da NFS-e " + pedida + " pedida."));
  return achada;
}

bool RpsDaRespostaEnviado(TOrvoNFSeX& AOwner, TNFSeWebserviceResponse& Response, const std::string& ANumero,
                          const std::string& ASerie) {
  if (rtl::Trim(ANumero).empty() || AOwner.RpsEnviados().empty()) return true;
  TNFSe nomeada;
  nomeada.IdentificacaoRps.Numero = rtl::Trim(ANumero);
  nomeada.IdentificacaoRps.Serie = rtl::Trim(ASerie);
  nomeada.IdentificacaoRps.Tipo = TTipoRPS::trNone;
  const std::string outro = AOwner.OutroRpsDaEmissao(nomeada);
  if (outro.empty()) return true;
  const TRpsEnviado& enviado = AOwner.RpsEnviados().front();
  AdicionarErroProprio(Response, Cod203,
                       std::string(Desc203) + " A resposta traz o " + outro + ", não o " +
                           DescreverRps(enviado.Numero, enviado.Serie, enviado.Tipo) + " enviado.");
  Response.Sucesso = false;
  return false;
}

void LerRespostaEventoJsonNacional(TOrvoNFSeProviderPadraoNacional& AProvedor, TNFSeEnviarEventoResponse& Response) {
  LerRespostaJsonProprio(
      Response,
      [&](foundation::TOrvoJSONObject& json) {
        AProvedor.LerListaMensagensJson(json, Response, "Erros");
        Response.Sucesso = Response.Erros.Count() == 0;
        const std::string data = json.GetAsString("dataHoraProcessamento");
        if (!rtl::Trim(data).empty()) Response.Data = DataHoraIsoDaResposta("dataHoraProcessamento", data);
        if (!Response.Sucesso) return;
        // A reply without a refusal confirms nothing by itself: only the registered event of the
        // note and kind asked for does.
        if (AProvedor.EventoRegistradoDoPedido(json, Response).empty()) {
          Response.Sucesso = false;
          return;
        }
        Response.SucessoCanc = Response.InfEvento.pedRegEvento.tpEvento == TtpEvento::teCancelamento;
        Response.DescSituacao = Response.SucessoCanc ? "Nota Cancelada" : "";
      },
      true);
}

std::optional<std::string> ConteudoDoPrimeiroElemento(const std::string& AXml, std::string_view ANomeLocal) {
  const auto local = [](std::string_view nome) {
    const size_t p = nome.find(':');
    return p == std::string_view::npos ? nome : nome.substr(p + 1);
  };
  const auto mesmoNome = [ANomeLocal](std::string_view nome) {
    if (nome.size() != ANomeLocal.size()) return false;
    for (size_t i = 0; i < nome.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(nome[i])) != std::tolower(static_cast<unsigned char>(ANomeLocal[i])))
        return false;
    return true;
  };
  for (size_t p = AXml.find('<'); p != std::string::npos; p = AXml.find('<', p + 1)) {
    const size_t fimNome = AXml.find_first_of(" \t\r\n/>", p + 1);
    if (fimNome == std::string::npos) break;
    const std::string nome = AXml.substr(p + 1, fimNome - p - 1);
    if (nome.empty() || !mesmoNome(local(nome))) continue;
    const size_t fimTag = AXml.find('>', fimNome);
    if (fimTag == std::string::npos) break;
    if (AXml[fimTag - 1] == '/') return std::string();
    const size_t fecho = AXml.rfind("</" + nome + ">");
    if (fecho == std::string::npos || fecho < fimTag) break;
    return AXml.substr(fimTag + 1, fecho - fimTag - 1);
  }
  return std::nullopt;
}

std::string TextoInteiro(const TOrvoXmlNode* ANo) { return ANo ? ANo->Content() : std::string(); }

void LerListaMensagensProprias(const TOrvoXmlNode* ARoot, TNFSeEventoCollection& ALista, std::string_view AListaPai,
                               std::string_view AMensagem, const TCamposMensagem& ACampos,
                               const std::function<bool(const TOrvoXmlNode*)>& AIgnorar) {
  if (!ARoot) return;
  const TOrvoXmlNode* pai = AListaPai.empty() ? nullptr : dfe::resposta::Filho(ARoot, AListaPai);
  if (!pai) pai = ARoot;
  std::vector<const TOrvoXmlNode*> mensagens;
  if (pai->LocalNameView() == AMensagem)
    mensagens.push_back(pai);
  else
    Coletar(pai, AMensagem, mensagens);
  for (const TOrvoXmlNode* m : mensagens) {
    if (AIgnorar && AIgnorar(m)) continue;
    auto* item = ALista.New();
    item->Codigo = dfe::resposta::Texto(m, ACampos.Codigo);
    item->Descricao = dfe::resposta::Texto(m, ACampos.Descricao);
    if (item->Descricao.empty()) item->Descricao = TextoInteiro(m);
    item->Correcao = ACampos.Correcao.empty() ? std::string() : dfe::resposta::Texto(m, ACampos.Correcao);
  }
}

bool LerMensagensComAvisoL000(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response, std::string_view AListTag,
                              std::string_view AMensagem, const TCamposMensagem& ACampos) {
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  if (!lista) return false;
  const auto ler = [&](const TOrvoXmlNode* m) {
    const std::string codigo = dfe::resposta::Texto(m, ACampos.Codigo);
    std::string texto = dfe::resposta::Texto(m, ACampos.Descricao);
    if (texto.empty() && m == lista && !ACampos.DescricaoDaLista.empty())
      texto = dfe::resposta::Texto(m, ACampos.DescricaoDaLista);
    const std::string correcao = dfe::resposta::Texto(m, ACampos.Correcao);
    if ((codigo.empty() && texto.empty()) || (texto.empty() && correcao.empty())) return;
    auto* item = codigo.find("L000") != std::string::npos ? Response.Alertas.New() : Response.Erros.New();
    item->Codigo = codigo;
    item->Descricao = texto;
    item->Correcao = correcao;
  };
  bool algum = false;
  for (const TOrvoXmlNode* m : lista->Childrens())
    if (m->LocalNameView() == AMensagem) {
      algum = true;
      ler(m);
    }
  if (!algum) ler(lista);
  return true;
}

std::vector<const TOrvoXmlNode*> ElementosDescendentes(const TOrvoXmlNode* ANo, std::string_view ANome) {
  std::vector<const TOrvoXmlNode*> achados;
  if (ANo) Coletar(ANo, ANome, achados);
  return achados;
}

}  // namespace orvo::nfse
