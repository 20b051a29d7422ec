// nfse/providers/nfse_servico_abrasf1.cpp — the layout's service elements a member reuses.
#include "nfse/providers/nfse_servico_abrasf1.h"

#include "foundation/util_strings.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

void TNFSeW_ServicoAbrasf1::GravarItemAteDiscriminacao(dfe::TOrvoXmlNode& ANo, std::vector<TNode> AAposItem) {
  const TDadosServico& s = NFSe->Servico;
  ANo.AppendChild(GerarCampo(tcStr, "#29", "ItemListaServico", 1, 5, static_cast<int16_t>(NrOcorrItemListaServico),
                             AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
                             "Código do Item da Lista Prestação de Serviços"));
  for (TNode& no : AAposItem) ANo.AppendChild(std::move(no));
  ANo.AppendChild(GerarCampo(tcStr, "#30", "CodigoCnae", 1, 7, static_cast<int16_t>(NrOcorrCodigoCnae),
                             foundation::FiltrarDigitos(s.CodigoCnae),
                             "Classificação Nacional de Atividades Econômicas"));
  ANo.AppendChild(GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, static_cast<int16_t>(NrOcorrCodTribMun),
                             s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio"));
  ANo.AppendChild(GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                             "Discriminação do Serviço"));
}

}  // namespace orvo::nfse
