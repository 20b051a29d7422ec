#include "nfse_legacy/escrita/pnfs_nfse_w_conam.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Amounts are always written (0 as "0,00"), never with a missing-value alert: a required amount
// field does exactly that.
constexpr int16_t kConamValorSempre = 1;

rtl::Variant ConamValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string ConamTrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// A city as the layout takes it, by its name: the address's own, else the name of its IBGE code
// (the RPS form names the municipality by its code alone, and the layout asks for the name);
// apostrophes as blanks, upper case ("D'Oeste" gives "D OESTE").
std::string ConamCidade(const TEndereco& endereco) {
  std::string cidade = endereco.xMunicipio;
  int32_t codigo = 0;
  if (cidade.empty() && rtl::TryStrToInt(endereco.CodigoMunicipio, codigo)) {
    cidade = CodigoIBGEParaCidadeNFSe(codigo);
    cidade = cidade.substr(0, cidade.rfind('/'));
  }
  return rtl::Utf8UpperCase(ConamTrocarTodos(cidade, "'", " "));
}

// The taker's document without its punctuation, upper case (so "consumidor" in any case becomes
// "CONSUMIDOR").
std::string ConamDocumento(std::string documento) {
  std::erase_if(documento, [](char c) { return c == '.' || c == '-' || c == '/'; });
  return rtl::Utf8UpperCase(documento);
}

}  // namespace

std::string TNFSeW_CONAM::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_CONAM::GerarXml() {
  const TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.DecimalChar = U',';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  // The counts describe this run only: a run without tax records leaves none behind.
  QtdReg30 = 0;
  ValReg30 = 0;

  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  const TEndereco& prestador = nota.PrestadorServico.Endereco;
  const std::string documento = ConamDocumento(tomador.IdentificacaoTomador.CpfCnpj);
  const std::string cidadePrestador = ConamCidade(prestador);
  // An anonymous consumer takes the provider's city and state.
  const bool consumidor = documento == "CONSUMIDOR";
  const std::string fone = foundation::FiltrarDigitos(tomador.Contato.Telefone);

  Gerador.wGrupo("Reg20Item");
  Gerador.wCampo(tcStr, "", "TipoNFS", 1, 3, 1, nota.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC", "");
  Gerador.wCampo(tcStr, "", "NumRps", 1, 9, 1, nota.IdentificacaoRps.Numero, "Numero do RPS");
  Gerador.wCampo(tcStr, "", "SerRps", 1, 3, 1,
                 nota.IdentificacaoRps.Serie.empty() ? std::string("001") : nota.IdentificacaoRps.Serie,
                 "Serie do RPS");
  Gerador.wCampo(tcStr, "", "DtEmi", 1, 10, 1,
                 rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissaoRps, rtl::BrazilianFormatSettings()), "");
  Gerador.wCampo(tcStr, "", "RetFonte", 1, 3, 1, v.IssRetido == stNormal ? "NAO" : "SIM", "");
  Gerador.wCampo(tcStr, "", "CodSrv", 1, 5, 1, nota.Servico.ItemListaServico, "");
  Gerador.wCampo(tcStr, "", "DiscrSrv", 1, 4000, 1, ConamTrocarTodos(nota.Servico.Discriminacao, ";", QuebradeLinha),
                 "");
  Gerador.wCampo(tcDe2, "", "VlNFS", 1, 16, kConamValorSempre, ConamValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "VlDed", 1, 16, kConamValorSempre, ConamValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcStr, "", "DiscrDed", 1, 4000, 1, ConamTrocarTodos(v.JustificativaDeducao, ";", QuebradeLinha), "");
  Gerador.wCampo(tcDe2, "", "VlBasCalc", 1, 16, kConamValorSempre, ConamValor(v.BaseCalculo), "");
  Gerador.wCampo(tcDe2, "", "AlqIss", 1, 5, kConamValorSempre, rtl::Variant(v.Aliquota), "");
  Gerador.wCampo(tcDe2, "", "VlIss", 1, 16, kConamValorSempre, ConamValor(v.ValorIss), "");
  Gerador.wCampo(tcDe2, "", "VlIssRet", 1, 16, kConamValorSempre, ConamValor(v.ValorIssRetido), "");
  Gerador.wCampo(tcStr, "", "CpfCnpTom", 1, 14, 1, documento, "");
  Gerador.wCampo(tcStr, "", "RazSocTom", 1, 60, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "TipoLogtom", 1, 10, 1, tomador.Endereco.TipoLogradouro, "");
  Gerador.wCampo(tcStr, "", "LogTom", 1, 60, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "", "NumEndTom", 1, 10, 1, tomador.Endereco.Numero, "");
  Gerador.wCampo(tcStr, "", "ComplEndTom", 1, 60, 0, tomador.Endereco.Complemento, "");
  Gerador.wCampo(tcStr, "", "BairroTom", 1, 60, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "", "MunTom", 1, 60, 1, consumidor ? cidadePrestador : ConamCidade(tomador.Endereco),
                 "");
  Gerador.wCampo(tcStr, "", "SiglaUFTom", 1, 2, 1, consumidor ? prestador.UF : tomador.Endereco.UF, "");
  Gerador.wCampo(tcStr, "", "CepTom", 1, 8, 1, foundation::FiltrarDigitos(tomador.Endereco.CEP), "");
  Gerador.wCampo(tcStr, "", "Telefone", 0, 10, 1, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone, "");
  Gerador.wCampo(tcStr, "", "InscricaoMunicipal", 1, 20, 1, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  if (nota.LogradouLocalPrestacaoServico == llpPrestador) {
    Gerador.wCampo(tcStr, "", "TipoLogLocPre", 1, 10, 1, prestador.TipoLogradouro, "");
    Gerador.wCampo(tcStr, "", "LogLocPre", 1, 60, 1, prestador.Endereco, "");
    Gerador.wCampo(tcStr, "", "NumEndLocPre", 1, 10, 1, prestador.Numero, "");
    Gerador.wCampo(tcStr, "", "ComplEndLocPre", 1, 60, 0, prestador.Complemento, "");
    Gerador.wCampo(tcStr, "", "BairroLocPre", 1, 60, 1, prestador.Bairro, "");
    Gerador.wCampo(tcStr, "", "MunLocPre", 1, 60, 1, cidadePrestador, "");
    Gerador.wCampo(tcStr, "", "SiglaUFLocpre", 1, 2, 1, prestador.UF, "");
    Gerador.wCampo(tcStr, "", "CepLocPre", 1, 8, 1, foundation::FiltrarDigitos(prestador.CEP), "");
  }
  Gerador.wCampo(tcStr, "", "Email1", 1, 120, 1, tomador.Contato.Email, "");
  int posicao = 0;
  for (const auto* email : nota.email) {
    Gerador.wCampo(tcStr, "", "Email" + std::to_string(posicao + 2), 1, 120, 1, email->emailCC, "");
    ++posicao;
  }
  if (v.AliquotaPis > Currency() || v.AliquotaCofins > Currency() || v.AliquotaCsll > Currency() ||
      v.AliquotaInss > Currency() || v.AliquotaIr > Currency()) {
    GerarReg30();
  }
  Gerador.wGrupo("/Reg20Item");

  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_CONAM::GerarReg30() {
  const TValores& v = NFSe->Servico.Valores;
  struct TTributoConam {
    const char* sigla;
    Currency aliquota;
    Currency valor;
  };
  const TTributoConam tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis},
                                    {"COFINS", v.AliquotaCofins, v.ValorCofins},
                                    {"CSLL", v.AliquotaCsll, v.ValorCsll},
                                    {"INSS", v.AliquotaInss, v.ValorInss},
                                    {"IR", v.AliquotaIr, v.ValorIr}};
  QtdReg30 = 0;
  ValReg30 = 0;
  Gerador.wGrupo("Reg30");
  for (const TTributoConam& t : tributos) {
    if (!(t.aliquota > Currency())) continue;
    Gerador.wGrupo("Reg30Item");
    Gerador.wCampo(tcStr, "", "TributoSigla", 1, 6, 1, t.sigla, "");
    Gerador.wCampo(tcDe2, "", "TributoAliquota", 1, 5, kConamValorSempre, ConamValor(t.aliquota), "");
    Gerador.wCampo(tcDe2, "", "TributoValor", 1, 16, kConamValorSempre, ConamValor(t.valor), "");
    Gerador.wGrupo("/Reg30Item");
    ++QtdReg30;
    ValReg30 += t.valor.ToDouble();
  }
  Gerador.wGrupo("/Reg30");
}

}  // namespace orvo::nfse_legacy
