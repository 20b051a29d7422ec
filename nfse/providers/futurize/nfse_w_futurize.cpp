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

void AjustarLeituraFuturize202(TNFSeR_ABRASFv2& ALeitor) {
  using L = TNFSeR_ABRASFv2;
  ALeitor.CamposServico.Acrescentar({.Chave = "CTribNac", .Ler = [](L& l, L::TNode s) {
                                       const std::string codigo = l.Texto(s, "CTribNac");
                                       if (codigo.empty()) return;
                                       TDadosServico& servico = l.NFSe->Servico;
                                       servico.ItemListaServico = l.PadronizarItemServico(codigo);
                                       servico.xItemListaServico = l.BuscarDescricaoServico(servico.ItemListaServico);
                                     }});
  ALeitor.CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Ocorrencia = TOcorrenciaLida::SeLido,
                                     .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoNBS>});
}

}  // namespace orvo::nfse
