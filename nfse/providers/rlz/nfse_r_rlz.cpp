// nfse/providers/rlz/nfse_r_rlz.cpp — RLZ's returned "nota" into the note.
#include "nfse/providers/rlz/nfse_r_rlz.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/integer_text.h"

namespace orvo::nfse {

bool TNFSeR_RLZ::LerXml() {
  bool ok = true;
  LerDocumentoProprio(nullptr, [](const std::string&) { return TtpXML::txmlNFSe; },
                      [&](TNode ARaiz) { ok = LerXmlNfse(ARaiz); });
  return ok;
}

bool TNFSeR_RLZ::LerXmlNfse(TNode ANode) {
  TNFSe& n = *NFSe;
  n.Numero = Texto(ANode, "numero");
  n.DataEmissao = Data(ANode, "data");
  n.SeriePrestacao = Texto(ANode, "serie");
  n.OptanteSimplesNacional = LerCodigoDoProvedor(ANode, "optantesimples", &IOrvoNFSeXProvider::StrToSimNao);
  n.CodigoVerificacao = Texto(ANode, "codigoverificacao");
  if (Texto(ANode, "situacao") == "Emitida") n.SituacaoNfse = TStatusNFSe::snNormal;
  n.Link = foundation::SubstituirTextoRapido(Texto(ANode, "url"), "&amp;", "&");
  ExtrairServicos(ANode);
  ExtrairParte(Filho(ANode, "prestador"), n.Prestador.Endereco, n.Prestador.RazaoSocial,
               n.Prestador.IdentificacaoPrestador);
  ExtrairParte(Filho(ANode, "tomador"), n.Tomador.Endereco, n.Tomador.RazaoSocial, n.Tomador.IdentificacaoTomador);
  return true;
}

void TNFSeR_RLZ::ExtrairServicos(TNode ANode) {
  // The items read are the note's items: none kept from an earlier reading.
  NFSe->Servico.ItemServico.Clear();
  TNode servicos = Filho(ANode, "servicos");
  if (!servicos) return;
  for (const dfe::TOrvoXmlNode* servico : servicos->Childrens().FindAllAnyNs("servico")) {
    TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
    item.Quantidade = Decimal(servico, "quantidade");
    item.Descricao = TextoComQuebras(servico, "atividade");
    item.ValorUnitario = Decimal(servico, "valor");
    item.DescontoIncondicionado = Decimal(servico, "deducao");
    item.ItemListaServico = Texto(servico, "codigoservico");
    item.xItemListaServico = BuscarDescricaoServico(item.ItemListaServico);
    item.Aliquota = Decimal(servico, "aliquota");
    item.ValorINSS = Decimal(servico, "inss");
    item.ValorTotal = Decimal(servico, "total");
  }
}

void TNFSeR_RLZ::ExtrairParte(TNode AGrupo, TEndereco& AEndereco, std::string& ARazaoSocial,
                              TIdentificacao& AIdentificacao) {
  if (!AGrupo) return;
  AEndereco.Endereco = Texto(AGrupo, "endereco");
  AEndereco.Numero = Texto(AGrupo, "numero");
  AEndereco.Complemento = Texto(AGrupo, "complemento");
  AEndereco.Bairro = Texto(AGrupo, "bairro");
  AEndereco.CEP = Texto(AGrupo, "cep");
  AEndereco.CodigoMunicipio = Texto(AGrupo, "cidade");
  AEndereco.UF = Texto(AGrupo, "uf");
  int codigo = 0;
  if (!rtl::TryStrToInt(AEndereco.CodigoMunicipio, codigo)) codigo = 0;
  std::string uf;
  LerMunicipioIbge(codigo, uf, AEndereco.xMunicipio);
  if (AEndereco.UF.empty()) AEndereco.UF = uf;
  ARazaoSocial = Texto(AGrupo, "nome");
  AIdentificacao.InscricaoMunicipal = Texto(AGrupo, "inscricao");
  AIdentificacao.CpfCnpj = Texto(AGrupo, "cpfcnpj");
}

}  // namespace orvo::nfse
