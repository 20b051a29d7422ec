// nfse/providers/rlz/nfse_w_rlz.cpp — RLZ's "nota" document.
#include "nfse/providers/rlz/nfse_w_rlz.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

bool TNFSeW_RLZ::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  TNode raiz = NovoElemento("nota");
  dfe::TOrvoXmlNode* nota = raiz.get();
  Document().SetRoot(std::move(raiz));

  const TValores& v = n.Servico.Valores;
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    nota->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcStr, "cpfcnpj", 11, 14, 1, foundation::FiltrarDigitos(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  campo(tcStr, "inscricao", 1, 20, 1, foundation::FiltrarDigitos(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  campo(tcStr, "chave", 1, 50, 1, ChaveAcesso);
  campo(tcStr, "cep", 1, 10, 1, n.Prestador.Endereco.CEP);
  campo(tcDat, "data", 1, 10, 1, rtl::VarFromDateTime(n.DataEmissao));
  campo(tcStr, "modelo", 1, 10, 1, "Eletronica");
  campo(tcStr, "serie", 1, 5, 1, n.IdentificacaoRps.Serie);
  // The invoice and the quote are never filled: both left out.
  campo(tcStr, "fatura", 1, 10, 0, "");
  campo(tcStr, "orcamento", 1, 10, 0, "");
  campo(tcDat, "vencimento", 1, 10, 1, rtl::VarFromDateTime(n.Vencimento));
  campo(tcDe2, "pis", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "csll", 1, 15, 1, v.ValorCsll);
  campo(tcDe2, "cofins", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "irff", 1, 15, 1, v.ValorIr);
  campo(tcStr, "situacao", 1, 10, 1, "Emitida");
  campo(tcStr, "optante", 1, 3, 1, n.OptanteSimplesNacional == TnfseSimNao::snSim ? "Sim" : "Nao");
  campo(tcDe4, "aliquota", 1, 6, 0, v.Aliquota);
  campo(tcStr, "texto", 1, 3200, 0, n.OutrasInformacoes);
  nota->AppendChild(GravarServicos());
  nota->AppendChild(GravarTomador());
  return true;
}

TNFSeWClass::TNode TNFSeW_RLZ::GravarServicos() {
  TNode no = NovoElemento("servicos");
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  const int quantidade = static_cast<int>(itens.Count());
  for (int i = 0; i < quantidade; ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode servico = NovoElemento("servico");
    const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                           const rtl::Variant& valor) {
      servico->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
    };
    campo(tcDe2, "quantidade", 1, 18, 1, item.Quantidade);
    campo(tcStr, "atividade", 1, 320, 1, item.Descricao);
    campo(tcDe2, "valor", 1, 18, 1, item.ValorUnitario);
    campo(tcDe2, "deducao", 1, 18, 1, item.DescontoIncondicionado);
    campo(tcStr, "codigoservico", 1, 5, 1, item.ItemListaServico);
    campo(tcDe2, "aliquota", 1, 6, 0, item.Aliquota);
    campo(tcDe2, "inss", 1, 18, 0, item.ValorINSS);
    campo(tcDe2, "total", 1, 18, 0, item.ValorTotal);
    no->AppendChild(std::move(servico));
  }
  if (quantidade > kMaximoServicosRLZ)
    RegistrarAlerta("", "servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximoServicosRLZ));
  return no;
}

TNFSeWClass::TNode TNFSeW_RLZ::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  TNode no = NovoElemento("tomador");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    no->AppendChild(GerarCampo(tcStr, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo("endereco", 1, 40, 1, e.Endereco);
  campo("numero", 1, 10, 0, e.Numero);
  campo("complemento", 1, 20, 0, e.Complemento);
  campo("bairro", 1, 40, 1, e.Bairro);
  campo("cep", 1, 10, 1, e.CEP);
  campo("cidade", 1, 50, 1, e.xMunicipio);
  campo("uf", 1, 2, 1, e.UF);
  campo("nome", 1, 80, 1, t.RazaoSocial);
  campo("nomefantasia", 1, 40, 0, t.NomeFantasia);
  campo("inscricao", 1, 20, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  campo("cpfcnpj", 11, 14, 1, foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj));
  campo("rgie", 1, 20, 0, foundation::FiltrarDigitos(t.IdentificacaoTomador.InscricaoEstadual));
  campo("email", 1, 40, 0, t.Contato.Email);
  campo("ddd", 1, 2, 0, t.Contato.DDD);
  campo("fone", 1, 8, 0, foundation::FiltrarDigitos(t.Contato.Telefone));
  return no;
}

}  // namespace orvo::nfse
