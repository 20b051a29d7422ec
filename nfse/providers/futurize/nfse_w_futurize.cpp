// nfse/providers/futurize/nfse_w_futurize.cpp — Futurize's own "Servico" and its reading back.
#include "nfse/providers/futurize/nfse_w_futurize.h"

#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

void AjustarEscritaFuturize202(TNFSeW_ABRASFv2& AEscritor) {
  using W = TNFSeW_ABRASFv2;
  AEscritor.CamposServico.Manter({"Valores", "IssRetido", "ResponsavelRetencao", "CodigoCnae",
                                  "CodigoTributacaoMunicipio", "Discriminacao", "CodigoMunicipio", "CodigoPais",
                                  "ExigibilidadeISS", "MunicipioIncidencia", "NumeroProcesso"});
  AEscritor.CamposServico.Acrescentar({.Chave = "cTribNac", .Tag = "cTribNac", .Id = "#38", .Min = 6, .Max = 6,
                                       .Ocorrencia = 1,
                                       .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.ItemListaServico; },
                                       .Descricao = "Codigo de Tributacao Nacional"});
  AEscritor.CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#39", .Max = 9, .Ocorrencia = 1,
                                       .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                                       .Descricao = "Codigo NBS"});
}

void TNFSeR_Futurize202::ExtrairServico(TNode ANode) {
  TNFSeR_ABRASFv2::ExtrairServico(ANode);
  TNode s = Filho(ANode, "Servico");
  if (!s) return;
  if (TNode dados = Filho(s, "tcDadosServico")) s = dados;
  TDadosServico& servico = NFSe->Servico;
  if (const std::string codigo = Texto(s, "CTribNac"); !codigo.empty()) {
    servico.ItemListaServico = PadronizarItemServico(codigo);
    servico.xItemListaServico = BuscarDescricaoServico(servico.ItemListaServico);
  }
  if (const std::string nbs = Texto(s, "cNBS"); !nbs.empty()) servico.CodigoNBS = nbs;
}

}  // namespace orvo::nfse
