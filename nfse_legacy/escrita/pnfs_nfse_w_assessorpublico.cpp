#include "nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant AssessorValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

}  // namespace

std::string TNFSeW_AssesorPublico::ObterNomeArquivo() {
  return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml";
}

bool TNFSeW_AssesorPublico::GerarXml() {
  const TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  // Every field as the layout declares it: one character, required.
  auto campo = [this](dfe::TOrvoTipoCampo tipo, std::string_view tag, const rtl::Variant& valor) {
    Gerador.wCampo(tipo, "", tag, 1, 1, 1, valor, "");
  };
  // A withheld federal tax is flagged right after its amount.
  auto tributo = [&](std::string_view tag, std::string_view retencao, Currency valor) {
    campo(tcDe2, tag, AssessorValor(valor));
    if (valor > Currency()) campo(tcStr, retencao, "S");
  };

  Gerador.wGrupo("NOTA");
  campo(tcStr, "LOTE", nota.NumeroLote);
  campo(tcStr, "SEQUENCIA", nota.IdentificacaoRps.Numero);
  campo(tcStr, "DATAEMISSAO", rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissao, rtl::BrazilianFormatSettings()));
  campo(tcHor, "HORAEMISSAO", rtl::Variant::FromDateTime(nota.DataEmissao));
  // Taxed in its own municipality ("D") or elsewhere ("F", with the place of incidence).
  const std::string incidencia = std::to_string(nota.Servico.MunicipioIncidencia);
  if (nota.Servico.CodigoMunicipio == incidencia) {
    campo(tcStr, "LOCAL", "D");
  } else {
    campo(tcStr, "LOCAL", "F");
    campo(tcStr, "UFFORA", nota.Servico.UFPrestacao);
    campo(tcStr, "MUNICIPIOFORA", incidencia);
  }
  campo(tcStr, "SITUACAO", nota.Situacao);
  campo(tcStr, "RETIDO", v.IssRetido == stRetencao ? "S" : "N");
  campo(tcStr, "ATIVIDADE", nota.Servico.ItemListaServico);
  campo(tcDe2, "ALIQUOTAAPLICADA", rtl::Variant(v.Aliquota));
  campo(tcDe2, "DEDUCAO", AssessorValor(v.ValorDeducoes));
  campo(tcDe2, "IMPOSTO", AssessorValor(v.valorOutrasRetencoes));
  campo(tcDe2, "RETENCAO", AssessorValor(v.ValorIssRetido));
  campo(tcStr, "OBSERVACAO", nota.Servico.Discriminacao);
  campo(tcStr, "CPFCNPJ", tomador.IdentificacaoTomador.CpfCnpj);
  campo(tcStr, "RGIE", tomador.IdentificacaoTomador.InscricaoEstadual);
  campo(tcStr, "NOMERAZAO", tomador.RazaoSocial);
  campo(tcStr, "NOMEFANTASIA", tomador.RazaoSocial);
  campo(tcStr, "MUNICIPIO", tomador.Endereco.CodigoMunicipio);
  campo(tcStr, "BAIRRO", tomador.Endereco.Bairro);
  campo(tcStr, "CEP", tomador.Endereco.CEP);
  campo(tcStr, "PREFIXO", "RUA");
  campo(tcStr, "LOGRADOURO", tomador.Endereco.Endereco);
  campo(tcStr, "COMPLEMENTO", tomador.Endereco.Complemento);
  campo(tcStr, "NUMERO", tomador.Endereco.Numero);
  campo(tcStr, "EMAIL", tomador.Contato.Email);
  campo(tcStr, "DENTROPAIS", "S");
  tributo("PIS", "RETPIS", v.ValorPis);
  tributo("COFINS", "RETCOFINS", v.ValorCofins);
  tributo("INSS", "RETINSS", v.ValorInss);
  tributo("IR", "RETIR", v.ValorIr);
  tributo("CSLL", "RETCSLL", v.ValorCsll);
  GerarServicos();
  Gerador.wGrupo("/NOTA");

  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_AssesorPublico::GerarServicos() {
  Gerador.wGrupo("SERVICOS");
  for (const auto* item : NFSe->Servico.ItemServico) {
    Gerador.wGrupo("SERVICO");
    Gerador.wCampo(tcStr, "", "DESCRICAO", 1, 1, 1, item->Descricao, "");
    Gerador.wCampo(tcDe2, "", "VALORUNIT", 1, 1, 1, AssessorValor(item->ValorUnitario), "");
    Gerador.wCampo(tcDe4, "", "QUANTIDADE", 1, 1, 1, AssessorValor(item->Quantidade), "");
    Gerador.wCampo(tcDe2, "", "DESCONTO", 1, 1, 1, AssessorValor(item->DescontoIncondicionado), "");
    Gerador.wGrupo("/SERVICO");
  }
  Gerador.wGrupo("/SERVICOS");
}

}  // namespace orvo::nfse_legacy
