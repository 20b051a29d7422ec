// nfse/providers/smarapd/nfse_w_smarapd.cpp — SmarAPD's "nfd" document.
#include "nfse/providers/smarapd/nfse_w_smarapd.h"

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The most installments and service items the city takes; more are written with an alert.
constexpr int kMaximoOcorrenciasSmarAPD = 10;

// The NFS-e number when it is a whole number above zero.
bool TemNumeroNfseSmarAPD(const std::string& ANumero) {
  const std::string t = rtl::Trim(ANumero);
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoll(t) > 0;
}

rtl::Variant DataSmarAPD(rtl::TDateTime AData) { return rtl::VarFromDateTime(AData); }

}  // namespace

bool TNFSeW_SmarAPD::GerarXml() {
  AjustarOpcoes();
  Opcoes().DecimalChar = U',';
  ListaDeAlertas.Clear();
  Document().SaveOptions = dfe::xsoNoDeclaration | dfe::xsoNoEmptyTags;
  Document().Clear();
  TNFSe& n = *NFSe;
  TNode raiz = NovoElemento("nfd");
  raiz->SetNamespace(Owner().ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  dfe::TOrvoXmlNode* nfd = raiz.get();
  Document().SetRoot(std::move(raiz));
  n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    nfd->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  const bool numerada = TemNumeroNfseSmarAPD(n.Numero);
  const std::string documentoTomador = foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj);
  const char* tipoPessoa = t.Endereco.CodigoMunicipio == "9999999" ? "O" : documentoTomador.size() == 11 ? "F" : "J";

  campo(tcStr, "numeronfd", 1, 12, 1, numerada ? rtl::Trim(n.Numero) : std::string("0"));
  campo(tcStr, "codseriedocumento", 1, 12, 1, n.IdentificacaoRps.Serie);
  campo(tcStr, "codnaturezaoperacao", 1, 12, 1, NaturezaOperacaoParaStr(n.NaturezaOperacao));
  campo(tcStr, "codigocidade", 1, 1, 1, "3");
  campo(tcStr, "inscricaomunicipalemissor", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  campo(tcDatVcto, "dataemissao", 1, 21, 1, DataSmarAPD(n.DataEmissao));
  campo(tcStr, "razaotomador", 1, 120, 1, t.RazaoSocial);
  campo(tcStr, "tppessoa", 1, 1, 1, tipoPessoa);
  campo(tcStr, "nomefantasiatomador", 1, 120, 1, t.NomeFantasia);
  campo(tcStr, "enderecotomador", 1, 50, 1, t.Endereco.Endereco);
  campo(tcStr, "numeroendereco", 1, 50, 1, t.Endereco.Numero);
  campo(tcStr, "cidadetomador", 1, 50, 1, t.Endereco.xMunicipio);
  campo(tcStr, "estadotomador", 1, 50, 1, t.Endereco.UF);
  campo(tcStr, "paistomador", 1, 50, 1, t.Endereco.xPais);
  campo(tcStr, "fonetomador", 1, 50, 1, t.Contato.Telefone);
  campo(tcStr, "faxtomador", 1, 60, 0, "");
  campo(tcStr, "ceptomador", 1, 8, 1, foundation::FiltrarDigitos(t.Endereco.CEP));
  campo(tcStr, "bairrotomador", 1, 50, 1, t.Endereco.Bairro);
  campo(tcStr, "emailtomador", 1, 50, 1, t.Contato.Email);
  campo(tcStr, "cpfcnpjtomador", 1, 14, 1, documentoTomador);
  campo(tcStr, "inscricaoestadualtomador", 1, 14, 1,
        foundation::FiltrarDigitos(t.IdentificacaoTomador.InscricaoEstadual));
  campo(tcStr, "inscricaomunicipaltomador", 1, 14, 0,
        foundation::FiltrarDigitos(t.IdentificacaoTomador.InscricaoMunicipal));
  campo(tcStr, "observacao", 1, 50, 1, n.OutrasInformacoes);
  if (n.CondicaoPagamento.Parcelas.Count() > 0) nfd->AppendChild(GravarFaturas());
  nfd->AppendChild(GravarServicos());
  campo(tcStr, "razaotransportadora", 1, 255, 0, n.Transportadora.xNomeTrans);
  campo(tcStr, "cpfcnpjtransportadora", 1, 20, 0, foundation::FiltrarDigitos(n.Transportadora.xCpfCnpjTrans));
  campo(tcStr, "enderecotransportadora", 1, 255, 0, n.Transportadora.xEndTrans);
  campo(tcStr, "tipofrete", 1, 1, 1, "2");
  campo(tcStr, "quantidade", 1, 1, 0, "");
  campo(tcStr, "especie", 1, 1, 0, "");
  campo(tcStr, "pesoliquido", 1, 1, 1, "0");
  campo(tcStr, "pesobruto", 1, 1, 1, "0");
  campo(tcDe2, "pis", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "cofins", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "csll", 1, 15, 1, v.ValorCsll);
  campo(tcDe2, "irrf", 1, 15, 1, v.ValorIr);
  campo(tcDe2, "inss", 1, 15, 1, v.ValorInss);
  campo(tcStr, "descdeducoesconstrucao", 1, 500, 0, v.JustificativaDeducao);
  campo(tcDe2, "totaldeducoesconstrucao", 1, 15, 0, v.ValorDeducoes);
  campo(tcStr, "tributadonomunicipio", 1, 5, 1,
        n.TipoTributacaoRPS == TTipoTributacaoRPS::ttTribnoMun ? "true" : "false");
  if (!numerada) {
    campo(tcStr, "numerort", 1, 2, 1, n.IdentificacaoRps.Numero);
    campo(tcStr, "codigoseriert", 1, 2, 1, n.IdentificacaoRps.Serie);
    campo(tcDatVcto, "dataemissaort", 1, 21, 1, DataSmarAPD(n.DataEmissaoRps));
  }
  if (n.Competencia != 0) campo(tcStr, "fatorgerador", 1, 21, 1, rtl::FormatDateTime("mmyyyy", n.Competencia));
  return true;
}

void TNFSeW_SmarAPD::AlertarOcorrencias(const char* ATag, int AQuantidade) {
  if (AQuantidade > kMaximoOcorrenciasSmarAPD)
    RegistrarAlerta("", ATag, "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoOcorrenciasSmarAPD));
}

TNFSeWClass::TNode TNFSeW_SmarAPD::GravarFaturas() {
  TNode no = NovoElemento("tbfatura");
  const TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  for (int i = 0; i < static_cast<int>(parcelas.Count()); ++i) {
    const TParcelasCollectionItem& p = *parcelas.Items(i);
    TNode fatura = NovoElemento("fatura");
    fatura->AppendChild(GerarCampo(tcStr, "#1", "numfatura", 1, 12, 1, p.Parcela, ""));
    fatura->AppendChild(GerarCampo(tcDatVcto, "#1", "vencimentofatura", 1, 12, 1, DataSmarAPD(p.DataVencimento), ""));
    fatura->AppendChild(GerarCampo(tcDe2, "#1", "valorfatura", 1, 12, 1, p.Valor, ""));
    no->AppendChild(std::move(fatura));
  }
  AlertarOcorrencias("fatura", static_cast<int>(parcelas.Count()));
  return no;
}

TNFSeWClass::TNode TNFSeW_SmarAPD::GravarServicos() {
  TNode no = NovoElemento("tbservico");
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  const TnfseSituacaoTributaria retido = NFSe->Servico.Valores.IssRetido;
  // "i" for every item of a note of nature 400; else whether the ISS is withheld.
  const char* impostoRetido = NFSe->NaturezaOperacao == TnfseNaturezaOperacao::no400 ? "i"
                              : retido == TnfseSituacaoTributaria::stNormal ||
                                      retido == TnfseSituacaoTributaria::stSubstituicao
                                  ? "false"
                                  : "true";
  for (int i = 0; i < static_cast<int>(itens.Count()); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode servico = NovoElemento("servico");
    servico->AppendChild(GerarCampo(tcDe2, "#1", "quantidade", 1, 15, 1, item.Quantidade, ""));
    servico->AppendChild(GerarCampo(tcStr, "#1", "descricao", 1, 255, 1, item.Descricao, ""));
    servico->AppendChild(GerarCampo(tcStr, "#1", "codatividade", 1, 20, 1, item.CodServ, ""));
    servico->AppendChild(GerarCampo(tcDe4, "#1", "valorunitario", 1, 15, 1, item.ValorUnitario, ""));
    servico->AppendChild(GerarCampo(tcDe2, "#1", "aliquota", 1, 15, 1, item.Aliquota, ""));
    servico->AppendChild(GerarCampo(tcStr, "#1", "impostoretido", 1, 5, 1, impostoRetido, ""));
    no->AppendChild(std::move(servico));
  }
  AlertarOcorrencias("servico", static_cast<int>(itens.Count()));
  return no;
}

}  // namespace orvo::nfse
