// nfse/providers/nfse_dados_das_cidades_test_support.h — what a city of the local homologation
// service knows of the issuer or asks of the note beyond its row of the cities' table: the keys the
// city gave the issuer, the issuer's settings its login is built from, the fields its provider's
// schema requires that the tables' note leaves out. The tables that drive every row through its
// city (the note's round trip, the requests beyond the send) give each row what its city needs.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/kalana/cidade_kalana_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

// What one row's city knows or asks: the keys it gave the issuer (empty: any the stand-ins take),
// the component's settings as the city knows the issuer, the note's fields its schema requires,
// what its cancellation (and the cancellation a substitution carries) asks of the NFS-e beyond its
// number (given the NFS-e as the city answered it).
struct DaCidade {
  std::string chaveAcesso, chaveAutoriz;
  std::function<void(TOrvoNFSeX&)> componente = {};
  std::function<void(TNFSe&)> nota = {};
  std::function<void(TInfCancelamento&, const TNFSe&)> cancelamento = {};
};

// The rows whose city needs more than the table gives, by "<provider> <version>".
inline const std::map<std::string, DaCidade>& DadosDasCidades() {
  static const std::map<std::string, DaCidade> dados = {
      {"Adm 2.01", {kChaveAcessoAdm, kChaveAutorizAdm}},
      {"Asten 2.02", {"", kChaveAutorizAsten}},
      {"ISSLegal 2.03", {"", kChaveAutorizISSLegal}},
      {"AEG 2.02", {kChaveAcessoAEG, kChaveAutorizAEG}},
      {"Elmar 2.02", {kChaveElmar, ""}},
      {"PublicSoft 2.03", {kChavePublicSoft, ""}},
      {"Kalana 1.00", {kalana_cidade::kChaveAcesso, ""}},
      // Tributus's authorisation key, which a shop's form carries as the issuer's key.
      {"Tributus 2.04", {"", kChaveAutorizacaoTributusB}},
      // SSInformatica's password is the issuer's CNPJ in Base64, which its city knows in digits.
      {"SSInformatica 2.03",
       {"", "", [](TOrvoNFSeX& c) { c.Configuracoes().Geral().Emitente.CNPJ = "11222333000181"; }}},
      // ISSPortoVelho's schema requires the special regime (1 to 9).
      {"ISSPortoVelho 2.00",
       {"", "", {}, [](TNFSe& n) { n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioIndividual; }}},
      // MegaSoft's schema has no intermediary or works group, no deductions, other withholdings or
      // conditional discount.
      {"MegaSoft 2.00", {"", "", {}, [](TNFSe& n) {
         n.Servico.Valores.ValorDeducoes = n.Servico.Valores.OutrasRetencoes = 0;
         n.Servico.Valores.DescontoCondicionado = 0;
         n.Intermediario = TDadosIntermediario{};
         n.ConstrucaoCivil = TDadosConstrucaoCivil{};
       }}},
      // EloTech's schema requires the service's items, each with its list item and CNAE; its
      // cancellation names the NFS-e by its access key (32 hexadecimal digits).
      {"EloTech 2.03",
       {"", "", {}, [](TNFSe& n) {
          TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
          item.ItemListaServico = n.Servico.ItemListaServico;
          item.CodigoCnae = "6201501";
          item.Descricao = "Consultoria técnica";
          item.Quantidade = 1;
          item.ValorUnitario = item.ValorTotal = n.Servico.Valores.ValorServicos;
        },
        [](TInfCancelamento& c, const TNFSe&) { c.ChaveNFSe = "0123456789abcdef0123456789abcdef"; }}},
      // Infisc's cancellation names the NFS-e's series, Publica's its issue date (its number carries
      // the year), as a shop's cancellation gives them.
      {"Infisc 2.03",
       {"", "", {}, {}, [](TInfCancelamento& c, const TNFSe& n) { c.SerieNFSe = n.IdentificacaoRps.Serie; }}},
      // Tinus 2.03's cancellation names the note's access key, as the national NFS-e the city
      // answered carries it.
      {"Tinus 2.03", {"", "", {}, {}, [](TInfCancelamento& c, const TNFSe& n) { c.ChaveNFSe = n.infNFSe.ID; }}},
      {"Publica 1.00",
       {"", "", {}, {}, [](TInfCancelamento& c, const TNFSe& n) { c.DataEmissaoNFSe = n.DataEmissao; }}},
      // Thema's schema takes its own natures of the operation (50 to 79).
      {"Thema 1.00", {"", "", {}, [](TNFSe& n) { n.NaturezaOperacao = TnfseNaturezaOperacao::no50; }}},
      // SimplISS's schema requires the service's items.
      {"SimplISS 1.00",
       {"", "", {}, [](TNFSe& n) {
          TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
          item.Descricao = "Consultoria técnica";
          item.Quantidade = 1;
          item.ValorUnitario = n.Servico.Valores.ValorServicos;
        }}},
  };
  return dados;
}

// The row's city's data (none: the table gives all its city needs).
inline const DaCidade* DadosDaCidade(const std::string& ANome) {
  const auto d = DadosDasCidades().find(ANome);
  return d == DadosDasCidades().end() ? nullptr : &d->second;
}

// The cancellation given what the row's city asks of the NFS-e (ANota, as the city answered it).
inline void AjustarCancelamentoParaACidade(TInfCancelamento& ACancelamento, const TNFSe& ANota,
                                           const std::string& ANome) {
  if (const DaCidade* d = DadosDaCidade(ANome); d && d->cancelamento) d->cancelamento(ACancelamento, ANota);
}

// A component already set up for the row's city given the keys and settings the city knows the
// issuer by.
inline void DarAoComponenteOsDadosDaCidade(TOrvoNFSeX& AComponente, const std::string& ANome) {
  const DaCidade* d = DadosDaCidade(ANome);
  if (!d) return;
  auto& emitente = AComponente.Configuracoes().Geral().Emitente;
  if (!d->chaveAcesso.empty()) emitente.WSChaveAcesso = d->chaveAcesso;
  if (!d->chaveAutoriz.empty()) emitente.WSChaveAutoriz = d->chaveAutoriz;
  if (d->componente) d->componente(AComponente);
}

// The note given the fields the row's city's schema requires beyond the table's note.
inline void AjustarNotaParaACidade(TNFSe& ANota, const std::string& ANome) {
  if (const DaCidade* d = DadosDaCidade(ANome); d && d->nota) d->nota(ANota);
}

// The token asked for first where the provider offers a token route, as the shop's program does:
// the refusals as "token: code text" lines (empty: the city gave it, or there is no such route).
inline std::string PedirTokenSeHouver(TOrvoNFSeX& AComponente) {
  std::string falhas;
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AComponente.Provider().get());
      provedor && provedor->ConfigGeral().ServicosDisponibilizados.GerarToken) {
    AComponente.GerarToken();
    for (const auto& [codigo, texto] : ErrosDaResposta(AComponente.WebService().GerarToken()))
      falhas += "token: " + codigo + " " + texto + "\n";
  }
  return falhas;
}

}  // namespace orvo::nfse::teste
