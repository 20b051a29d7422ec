// Conam: the "Reg20Item" record as the writer writes it (its taker kinds, optional records and
// record counts) and the NFS-e, RPS and INI forms as the reader reads them back.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <functional>
#include <stdexcept>

#include "dfe/xml/xml_document.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/conam/nfse_provider_conam.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse::teste {
namespace {
namespace conam {

// A note of a company of Bebedouro (SP) to a person in Alta Floresta D'Oeste, with PIS and COFINS
// withheld, a recipient with an address of its own and the IBS/CBS data.
void PreencherNotaConam(TNFSe& n) {
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDate(2023, 8, 22);
  n.Prestador.Endereco.xMunicipio = "Bebedouro";
  n.Prestador.Endereco.UF = "SP";
  TDadosServico& s = n.Servico;
  s.ItemListaServico = "0107";
  s.Discriminacao = "Suporte|Manutencao";  // the component's line break
  s.Endereco.CodigoPais = 1058;
  TValores& v = s.Valores;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.ValorServicos = 2480.5;
  v.BaseCalculo = 2480.5;
  v.Aliquota = 2;
  v.ValorIss = 49.61;
  v.AliquotaPis = 0.65;
  v.ValorPis = 16.12;
  v.AliquotaCofins = 3;
  v.ValorCofins = 74.42;
  v.tribFed.CST = TCST::cst01;
  v.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
  v.tribFed.vBCPisCofins = 2480.5;
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  t.RazaoSocial = "Cliente & Filhos";
  t.Endereco.TipoLogradouro = "RUA";
  t.Endereco.Endereco = "das Flores";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.xMunicipio = "Alta Floresta D'Oeste";
  t.Endereco.UF = "RO";
  t.Endereco.CEP = "76.954-000";
  t.Endereco.CodigoPais = 1058;
  t.Contato.Telefone = "(69) 99876-5432";
  t.Contato.Email = "cliente@exemplo.com.br";
  TIBSCBSDPS& r = n.IBSCBS;
  r.dest.xNome = "Destino Ltda";
  r.dest.CNPJCPF = "12.345.678/0001-9";
  r.dest.ender.endNac.CEP = "01001000";
  r.dest.ender.xLgr = "Praca da Se";
  r.dest.ender.nro = "1";
  r.dest.ender.xBairro = "Se";
  r.cIndOp = "030101";
  r.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  r.valores.trib.gIBSCBS.cClassTrib = "000001";
  r.valores.trib.gIBSCBS.gTribRegular.CSTReg = dfe::TCSTIBSCBS::cst000;
  r.valores.trib.gIBSCBS.gTribRegular.cClassTribReg = "000001";
  r.valores.trib.gIBSCBS.gDif.pDifUF = 10;
}

// The record of the note above, as the layout pins it.
const char* const kReg20Conam =
    "<Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>15</NumRps><SerRps>001</SerRps><DtEmi>22/08/2023</DtEmi>"
    "<RetFonte>NAO</RetFonte><CodSrv>0107</CodSrv><DiscrSrv>Suporte\\\\Manutencao</DiscrSrv><VlNFS>2480,50</VlNFS>"
    "<VlDed>0,00</VlDed><DiscrDed></DiscrDed><VlBasCalc>2480,50</VlBasCalc><AlqIss>2,00</AlqIss><VlIss>49,61</VlIss>"
    "<VlIssRet>0,00</VlIssRet><CpfCnpTom>12345678909</CpfCnpTom><RazSocTom>Cliente &amp; Filhos</RazSocTom>"
    "<TipoLogtom>RUA</TipoLogtom><LogTom>das Flores</LogTom><NumEndTom>10</NumEndTom><ComplEndTom></ComplEndTom>"
    "<BairroTom>Centro</BairroTom><MunTom>ALTA FLORESTA D OESTE</MunTom><SiglaUFTom>RO</SiglaUFTom>"
    "<CepTom>76954000</CepTom><Telefone>98765432</Telefone><InscricaoMunicipal></InscricaoMunicipal>"
    "<Email1>cliente@exemplo.com.br</Email1>"
    "<Reg30><Reg30Item><TributoSigla>PIS</TributoSigla><TributoCST>01</TributoCST><TributoIdRet>NAO</TributoIdRet>"
    "<TributoBaseCalc>2480,50</TributoBaseCalc><TributoAliquota>0,65</TributoAliquota>"
    "<TributoValor>16,12</TributoValor></Reg30Item>"
    "<Reg30Item><TributoSigla>COFINS</TributoSigla><TributoCST>01</TributoCST><TributoIdRet>NAO</TributoIdRet>"
    "<TributoBaseCalc>2480,50</TributoBaseCalc><TributoAliquota>3,00</TributoAliquota>"
    "<TributoValor>74,42</TributoValor></Reg30Item></Reg30>"
    "<Reg50><Reg50Item><TipoEnd>1</TipoEnd><Destinatario><DestTipPes>J</DestTipPes>"
    "<DestCpfCnpj>01234567800019</DestCpfCnpj><DestNome>Destino Ltda</DestNome></Destinatario>"
    "<Endereco><EndCEP>01001000</EndCEP><EndLog>Praca da Se</EndLog><EndNum>1</EndNum><EndBairro>Se</EndBairro>"
    "</Endereco></Reg50Item></Reg50>"
    "<Reg60_RTC><Finalidade>0</Finalidade><IndConsFin>SIM</IndConsFin><IndDest>SIM</IndDest>"
    "<IndOpeOne>SIM</IndOpeOne><IndCodOpe>030101</IndCodOpe><gIBSCBS><CST>000</CST><CClassTrib>000001</CClassTrib>"
    "</gIBSCBS><gTribReg><CST>000</CST><CClassTrib>000001</CClassTrib></gTribReg><gDif><PDifUF>10,00</PDifUF>"
    "<PDifMun>0,00</PDifMun><PDifCBS>0,00</PDifCBS></gDif></Reg60_RTC></Reg20Item>";

class LeiauteConam : public ::testing::Test {
 protected:
  LeiauteConam() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proConam, TVersaoNFSe::ve100);
  }
  std::string Registro(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }
  // The text the reader raises for the document (empty when it reads).
  std::string ErroDaLeitura(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    try {
      nfse.Provider()->LerXML(xml, n, tipo, tratado);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteConam, TheRecordWithFederalTaxesARecipientAndTheTaxReformData) {
  TNFSe n;
  PreencherNotaConam(n);
  const std::string registro = Registro(n);
  EXPECT_EQ(registro, kReg20Conam);
  // libxml2 reads the record as written.
  dfe::TOrvoXmlDocument documento;
  EXPECT_NO_THROW(documento.LoadFromXml(registro));
  EXPECT_EQ(n.QtdReg30, 2);
  EXPECT_DOUBLE_EQ(n.ValReg30, 16.12 + 74.42);
  EXPECT_EQ(n.QtdReg40, 0);
  EXPECT_EQ(n.QtdReg50, 1);
  // "SIM"/"NAO" are longer than the size of the IBS/CBS flags: written whole, with an alert each.
  EXPECT_NE(alertas.find("IndConsFin"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("IndOpeOne"), std::string::npos) << alertas;
}

// Neither the process locale nor the program's own format settings change an amount or a date.
TEST_F(LeiauteConam, TheRecordIsTheSameWhateverTheProcessLocale) {
  struct VirgulaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  const std::locale globalAntes;
  const rtl::TFormatSettings formatoAntes = rtl::FormatSettings();
  const struct {
    const char* nome;
    std::function<void()> preparar;
  } casos[] = {
      // pt_BR where the machine has it (setlocale leaves the locale as it was otherwise).
      {"pt_BR", [] { std::setlocale(LC_ALL, "pt_BR.UTF-8"); }},
      {"C", [] { std::setlocale(LC_ALL, "C"); }},
      {"a C++ locale with a decimal comma",
       [] { std::locale::global(std::locale(std::locale::classic(), new VirgulaDecimal)); }},
      {"the program's settings with a decimal point and another date order",
       [] {
         rtl::FormatSettings().DecimalSeparator = '.';
         rtl::FormatSettings().ThousandSeparator = ',';
         rtl::FormatSettings().ShortDateFormat = "mm/dd/yyyy";
       }},
  };
  for (const auto& c : casos) {
    c.preparar();
    TNFSe n;
    PreencherNotaConam(n);
    EXPECT_EQ(Registro(n), kReg20Conam) << c.nome;
    std::setlocale(LC_ALL, antes.c_str());
    std::locale::global(globalAntes);
    rtl::FormatSettings() = formatoAntes;
  }
}

// The taker elements of each kind of taker.
TEST_F(LeiauteConam, TheTakerKinds) {
  struct Caso {
    const char* documento;
    const char* esperado;
  };
  const Caso casos[] = {
      {" CONSUMIDOR ",
       "<CpfCnpTom>CONSUMIDOR</CpfCnpTom><RazSocTom>Cliente &amp; Filhos</RazSocTom><TipoLogtom>RUA</TipoLogtom>"
       "<LogTom>das Flores</LogTom><NumEndTom>10</NumEndTom><ComplEndTom></ComplEndTom><BairroTom>Centro</BairroTom>"
       "<MunTom>BEBEDOURO</MunTom><SiglaUFTom>SP</SiglaUFTom><CepTom></CepTom><Telefone></Telefone>"
       "<InscricaoMunicipal></InscricaoMunicipal>"},
      {"EXTERIOR",
       "<CpfCnpTom>EXTERIOR</CpfCnpTom><RazSocTom>Cliente &amp; Filhos</RazSocTom><TipoLogtom>RUA</TipoLogtom>"
       "<LogTom>das Flores</LogTom><NumEndTom>10</NumEndTom><ComplEndTom></ComplEndTom><BairroTom>Centro</BairroTom>"
       "<MunTom>EXTERIOR</MunTom><SiglaUFTom>EX</SiglaUFTom><CepTom></CepTom><Telefone>98765432</Telefone>"
       "<InscricaoMunicipal></InscricaoMunicipal>"},
      {"123.456.789-09",
       "<CpfCnpTom>12345678909</CpfCnpTom><RazSocTom>Cliente &amp; Filhos</RazSocTom><TipoLogtom>RUA</TipoLogtom>"
       "<LogTom>das Flores</LogTom><NumEndTom>10</NumEndTom><ComplEndTom></ComplEndTom><BairroTom>Centro</BairroTom>"
       "<MunTom>ALTA FLORESTA D OESTE</MunTom><SiglaUFTom>RO</SiglaUFTom><CepTom>76954000</CepTom>"
       "<Telefone>98765432</Telefone><InscricaoMunicipal></InscricaoMunicipal>"},
      // The words are compared in their exact case.
      {"consumidor",
       "<CpfCnpTom></CpfCnpTom><RazSocTom>Cliente &amp; Filhos</RazSocTom>"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaConam(n);
    n.Prestador.Endereco.xMunicipio = "Bebedouro";
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    const std::string registro = Registro(n);
    EXPECT_NE(registro.find(c.esperado), std::string::npos) << c.documento << "\n" << registro;
  }
}

// The flat elements each case of the note changes.
TEST_F(LeiauteConam, TheFlatElementsOfEachCase) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a series of its own", [](TNFSe& n) { n.IdentificacaoRps.Serie = "A1"; }, {"<SerRps>A1</SerRps>"}, {}},
      {"another kind of document", [](TNFSe& n) { n.IdentificacaoRps.Tipo = TTipoRPS::trCupom; },
       {"<TipoNFS>RPC</TipoNFS>"}, {}},
      {"the ISS retained", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {"<RetFonte>SIM</RetFonte>"}, {}},
      {"due elsewhere, not retained",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stDevidoForaMunicipioNaoRetido; },
       {"<RetFonte>NAO</RetFonte>"}, {}},
      {"the place of service is the taker's", [](TNFSe&) {}, {}, {"<LogLocPre>"}},
      {"the place of service is the provider's",
       [](TNFSe& n) {
         n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
         n.Servico.Endereco.TipoLogradouro = "AV";
         n.Servico.Endereco.Endereco = "Brasil";
         n.Servico.Endereco.Numero = "500";
         n.Servico.Endereco.Bairro = "Jardim";
         n.Servico.Endereco.xMunicipio = "Bebedouro";
         n.Servico.Endereco.UF = "SP";
         n.Servico.Endereco.CEP = "14700000";
       },
       {"<InscricaoMunicipal></InscricaoMunicipal><TipoLogLocPre>AV</TipoLogLocPre><LogLocPre>Brasil</LogLocPre>"
        "<NumEndLocPre>500</NumEndLocPre><ComplEndLocPre></ComplEndLocPre><BairroLocPre>Jardim</BairroLocPre>"
        "<MunLocPre>Bebedouro</MunLocPre><SiglaUFLocpre>SP</SiglaUFLocpre><CepLocPre>14700000</CepLocPre>"
        "<Email1>"},
       {}},
      {"two copies by e-mail",
       [](TNFSe& n) {
         n.email.New()->emailCC = "a@x.com";
         n.email.New()->emailCC = "b@x.com";
       },
       {"<Email1>cliente@exemplo.com.br</Email1><Email2>a@x.com</Email2><Email3>b@x.com</Email3><Reg30>"}, {}},
      {"one copy by e-mail", [](TNFSe& n) { n.email.New()->emailCC = "a@x.com"; },
       {"<Email2>a@x.com</Email2><Reg30>"}, {"<Email3>"}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaConam(n);
    c.ajustar(n);
    const std::string registro = Registro(n);
    for (const char* p : c.presentes) EXPECT_NE(registro.find(p), std::string::npos) << c.nome << "\n" << registro;
    for (const char* a : c.ausentes) EXPECT_EQ(registro.find(a), std::string::npos) << c.nome << "\n" << registro;
  }
}

// The optional records and the counts each case leaves in the note.
TEST_F(LeiauteConam, TheOptionalRecordsAndTheirCounts) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::string depoisDoEmail;  // what follows "</Email1>" up to "<Reg60_RTC>"
    int qtd30, qtd40, qtd50;
    double val30;
  };
  const auto semOpcionais = [](TNFSe& n) {
    TValores& v = n.Servico.Valores;
    v.AliquotaPis = v.AliquotaCofins = 0;
    n.IBSCBS.dest = TDadosdaPessoa{};
  };
  const Caso casos[] = {
      {"no optional data", semOpcionais, "", 0, 0, 0, 0},
      {"the taker's country never set",
       [&](TNFSe& n) {
         semOpcionais(n);
         n.Tomador.Endereco.CodigoPais = 0;
       },
       "<Reg40><Reg40Item><SiglaCpoAdc>TOMEXT_PAIS</SiglaCpoAdc><ConteudoCpoAdc></ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOMEXT_CODPOST</SiglaCpoAdc><ConteudoCpoAdc>76.954-000</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOMEXT_CIDADE</SiglaCpoAdc><ConteudoCpoAdc>Alta Floresta D'Oeste</ConteudoCpoAdc>"
       "</Reg40Item><Reg40Item><SiglaCpoAdc>TOMEXT_ESTPROVREG</SiglaCpoAdc><ConteudoCpoAdc>RO</ConteudoCpoAdc>"
       "</Reg40Item></Reg40>",
       0, 4, 0, 0},
      {"a taker abroad, the place of service's country never set",
       [&](TNFSe& n) {
         semOpcionais(n);
         n.Tomador.Endereco.CodigoPais = 1600;
         n.Tomador.Endereco.CEP = "100000";
         n.Tomador.Endereco.xMunicipio = "Pequim";
         n.Tomador.Endereco.UF = "BJ";
         n.Servico.Endereco.CodigoPais = 0;
         n.Servico.Endereco.CEP = "14700000";
         n.Servico.Endereco.xMunicipio = "Bebedouro";
         n.Servico.Endereco.UF = "SP";
       },
       "<Reg40><Reg40Item><SiglaCpoAdc>TOMEXT_PAIS</SiglaCpoAdc><ConteudoCpoAdc>CN</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOMEXT_CODPOST</SiglaCpoAdc><ConteudoCpoAdc>100000</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOMEXT_CIDADE</SiglaCpoAdc><ConteudoCpoAdc>Pequim</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOMEXT_ESTPROVREG</SiglaCpoAdc><ConteudoCpoAdc>BJ</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>LOCPREEXT_CODPOST</SiglaCpoAdc><ConteudoCpoAdc>14700000</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>LOCPREEXT_CIDADE</SiglaCpoAdc><ConteudoCpoAdc>Bebedouro</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>LOCPREEXT_ESTPROVREG</SiglaCpoAdc><ConteudoCpoAdc>SP</ConteudoCpoAdc></Reg40Item>"
       "</Reg40>",
       0, 7, 0, 0},
      {"a place of service abroad alone writes no record",
       [&](TNFSe& n) {
         semOpcionais(n);
         n.Servico.Endereco.CodigoPais = 0;
       },
       "", 0, 0, 0, 0},
      {"the coded fields in their order, the discount with a decimal comma",
       [&](TNFSe& n) {
         semOpcionais(n);
         n.Servico.Valores.DescontoIncondicionado = 12.5;
         n.Servico.InfAdicional = "Obs";
         n.Servico.CodigoCnae = "6201501";
         n.Servico.CodigoAnexoCnae = "III";
         n.Servico.CodigoServicoNacional = "010701";
         n.Servico.CodigoNBS = "115013000";
         n.IBSCBS.tpEnteGov = dfe::TtpEnteGov::tcgMunicipios;
       },
       "<Reg40><Reg40Item><SiglaCpoAdc>DESCINCOND</SiglaCpoAdc><ConteudoCpoAdc>12,50</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>DADOSADICIONAIS</SiglaCpoAdc><ConteudoCpoAdc>Obs</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>SRV_CNAE</SiglaCpoAdc><ConteudoCpoAdc>6201501</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>SRV_ANEXOSN</SiglaCpoAdc><ConteudoCpoAdc>III</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>SRV_CTN</SiglaCpoAdc><ConteudoCpoAdc>010701</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>SRV_NBS</SiglaCpoAdc><ConteudoCpoAdc>115013000</ConteudoCpoAdc></Reg40Item>"
       "<Reg40Item><SiglaCpoAdc>TOM_TPENTGOV</SiglaCpoAdc><ConteudoCpoAdc>4</ConteudoCpoAdc></Reg40Item></Reg40>",
       0, 7, 0, 0},
      {"every federal tax, their bases only when given",
       [&](TNFSe& n) {
         semOpcionais(n);
         TValores& v = n.Servico.Valores;
         v.AliquotaCsll = 1;
         v.ValorCsll = 24.81;
         v.AliquotaInss = 11;
         v.ValorInss = 272.86;
         v.AliquotaIr = 1.5;
         v.ValorIr = 37.21;
         v.tribFed.vBCPCP = 2480.5;
         v.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
       },
       "<Reg30><Reg30Item><TributoSigla>CSLL</TributoSigla><TributoIdRet>SIM</TributoIdRet>"
       "<TributoAliquota>1,00</TributoAliquota><TributoValor>24,81</TributoValor></Reg30Item>"
       "<Reg30Item><TributoSigla>INSS</TributoSigla><TributoIdRet>SIM</TributoIdRet>"
       "<TributoBaseCalc>2480,50</TributoBaseCalc><TributoAliquota>11,00</TributoAliquota>"
       "<TributoValor>272,86</TributoValor></Reg30Item>"
       "<Reg30Item><TributoSigla>IR</TributoSigla><TributoIdRet>SIM</TributoIdRet>"
       "<TributoAliquota>1,50</TributoAliquota><TributoValor>37,21</TributoValor></Reg30Item></Reg30>",
       3, 0, 0, 24.81 + 272.86 + 37.21},
      {"a person abroad as the recipient, a work and a property",
       [&](TNFSe& n) {
         semOpcionais(n);
         TDadosdaPessoa& d = n.IBSCBS.dest;
         d.xNome = "Buyer Inc";
         d.NIF = "X-99";
         d.ender.endExt.cPais = 1600;
         d.ender.endExt.cEndPost = "100000";
         d.ender.endExt.xCidade = "Pequim";
         d.ender.endExt.xEstProvReg = "BJ";
         d.ender.xLgr = "Main St";
         d.ender.nro = "9";
         d.ender.xCpl = "F2";
         d.ender.xBairro = "Dongcheng";
         n.ConstrucaoCivil.nCei = "123456789012";
         n.ConstrucaoCivil.LocalConstrucao = "1";
         n.ConstrucaoCivil.DataInicio = rtl::EncodeDate(2023, 7, 3);
         n.IBSCBS.imovel.cCIB = "7";
       },
       "<Reg50><Reg50Item><TipoEnd>1</TipoEnd><Destinatario><DestTipPes>E</DestTipPes><DestNIF>X-99</DestNIF>"
       "<DestNome>Buyer Inc</DestNome></Destinatario><Endereco><EndExtPais>CN</EndExtPais>"
       "<EndExtCodPost>100000</EndExtCodPost><EndExtCidade>Pequim</EndExtCidade><EndExtEstProvReg>BJ</EndExtEstProvReg>"
       "<EndLog>Main St</EndLog><EndNum>9</EndNum><EndCompl>F2</EndCompl><EndBairro>Dongcheng</EndBairro></Endereco>"
       "</Reg50Item><Reg50Item><TipoEnd>2</TipoEnd><Obra><ObraIdLocal>1</ObraIdLocal>"
       "<ObraDtInicio>03/07/2023</ObraDtInicio><ObraIdLocal>1</ObraIdLocal><ObraCEICNO>123456789012</ObraCEICNO>"
       "</Obra><Endereco><EndExtPais>CN</EndExtPais><EndExtCodPost>100000</EndExtCodPost>"
       "<EndExtCidade>Pequim</EndExtCidade><EndExtEstProvReg>BJ</EndExtEstProvReg><EndLog>Main St</EndLog>"
       "<EndNum>9</EndNum><EndCompl>F2</EndCompl><EndBairro>Dongcheng</EndBairro></Endereco></Reg50Item>"
       "<Reg50Item><TipoEnd>3</TipoEnd><BensImov><BensImobCIB>7</BensImobCIB></BensImov><Endereco>"
       "<EndExtPais>CN</EndExtPais><EndExtCodPost>100000</EndExtCodPost><EndExtCidade>Pequim</EndExtCidade>"
       "<EndExtEstProvReg>BJ</EndExtEstProvReg><EndLog>Main St</EndLog><EndNum>9</EndNum><EndCompl>F2</EndCompl>"
       "<EndBairro>Dongcheng</EndBairro></Endereco></Reg50Item></Reg50>",
       0, 0, 3, 0},
      {"a recipient of ten digits is a person, one zero in front",
       [&](TNFSe& n) {
         semOpcionais(n);
         n.IBSCBS.dest.xNome = "Maria";
         n.IBSCBS.dest.CNPJCPF = "123.456.789-0";
         n.IBSCBS.dest.ender.endNac.CEP = "14700000";
       },
       "<Reg50><Reg50Item><TipoEnd>1</TipoEnd><Destinatario><DestTipPes>F</DestTipPes>"
       "<DestCpfCnpj>01234567890</DestCpfCnpj><DestNome>Maria</DestNome></Destinatario><Endereco>"
       "<EndCEP>14700000</EndCEP><EndLog></EndLog><EndNum></EndNum><EndBairro></EndBairro></Endereco></Reg50Item>"
       "</Reg50>",
       0, 0, 1, 0},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaConam(n);
    n.QtdReg30 = n.QtdReg40 = n.QtdReg50 = 9;  // left from an earlier writing
    n.ValReg30 = 9;
    c.ajustar(n);
    const std::string registro = Registro(n);
    const size_t inicio = registro.find("</Email1>") + 9;
    const size_t fim = registro.find("<Reg60_RTC>");
    ASSERT_NE(fim, std::string::npos) << c.nome;
    EXPECT_EQ(registro.substr(inicio, fim - inicio), c.depoisDoEmail) << c.nome;
    EXPECT_EQ(n.QtdReg30, c.qtd30) << c.nome;
    EXPECT_EQ(n.QtdReg40, c.qtd40) << c.nome;
    EXPECT_EQ(n.QtdReg50, c.qtd50) << c.nome;
    EXPECT_DOUBLE_EQ(n.ValReg30, c.val30) << c.nome;
  }
}

// A work or property item of a note without a recipient carries an empty address, never the
// address of the recipient of the note written before it.
TEST_F(LeiauteConam, AWorkOrPropertyWithoutARecipientHasAnEmptyAddress) {
  TNFSe primeira;
  PreencherNotaConam(primeira);
  Registro(primeira);
  TNFSe segunda;
  PreencherNotaConam(segunda);
  segunda.IBSCBS.dest = TDadosdaPessoa{};
  segunda.ConstrucaoCivil.nCei = "123456789012";
  segunda.ConstrucaoCivil.LocalConstrucao = "2";
  segunda.IBSCBS.imovel.cCIB = "7";
  const std::string registro = Registro(segunda);
  EXPECT_NE(registro.find("<ObraCEICNO>123456789012</ObraCEICNO></Obra><Endereco></Endereco></Reg50Item>"
                          "<Reg50Item><TipoEnd>3</TipoEnd><BensImov><BensImobCIB>7</BensImobCIB></BensImov>"
                          "<Endereco></Endereco></Reg50Item></Reg50>"),
            std::string::npos)
      << registro;
  EXPECT_EQ(registro.find("Praca da Se"), std::string::npos) << registro;
  EXPECT_EQ(segunda.QtdReg50, 2);
}

// ---- Reading -------------------------------------------------------------------------------------

// An NFS-e record as the batch query stores it, with the elements each case changes.
std::string NfseConam(const std::string& AElementos) {
  return "<Reg20><Reg20Item><NumNf>901</NumNf><SerNf>E</SerNf><NumRps>15</NumRps><SerRps>001</SerRps>"
         "<CodVernf>AB12CD</CodVernf><RazSocPre>Loja Teste</RazSocPre><CpfCnpjPre>11222333000181</CpfCnpjPre>"
         "<CodCadBic>4455</CodCadBic><MunPre>BEBEDOURO</MunPre><SiglaUFPre>SP</SiglaUFPre>"
         "<DiscrSrv>Suporte\\\\Manutencao</DiscrSrv><CodSrv>0107</CodSrv><VlBasCalc>100,00</VlBasCalc>"
         "<AlqIss>5,00</AlqIss><VlDed>0,00</VlDed><RazSocTom>Cliente</RazSocTom><CpfCnpjTom>12345678909</CpfCnpjTom>" +
         AElementos + "</Reg20Item></Reg20>";
}

TEST_F(LeiauteConam, TheNfseAsEachCaseSays) {
  const std::string datas = "<DtEmi>22/08/2023</DtEmi><DtEmiRps>21/08/2023</DtEmiRps>";
  struct Caso {
    const char* nome;
    std::string elementos;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"the ISS retained",
       datas + "<VlNFS>100,00</VlNFS><VlIss>5,00</VlIss><VlIssRet>5,00</VlIssRet>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 0);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 5);
         EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 95);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 95);
       }},
      {"no ISS retained",
       datas + "<VlNFS>100,00</VlNFS><VlIss>3,00</VlIss><VlIssRet>0,00</VlIssRet>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 3);
         EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 100);
       }},
      {"a note in force", datas + "<SitNf>1</SitNf>",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal); }},
      {"a cancelled note", datas + "<SitNf>2</SitNf><MotivoCncNf>Erro</MotivoCncNf>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro");
       }},
      {"the issue date from DtEmiNf", "<DtEmi></DtEmi><DtEmiNf>23/08/2023</DtEmiNf><DtEmiRps>21/08/2023</DtEmiRps>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2023, 8, 23));
         EXPECT_EQ(n.Competencia, rtl::EncodeDate(2023, 8, 23));
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2023, 8, 21));
       }},
      {"an optant without a date", datas + "<TipoTribPre>SN</TipoTribPre><DtAdeSN>/  /</DtAdeSN>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
         EXPECT_EQ(n.DataOptanteSimplesNacional, 0);
       }},
      {"an optant since a date", datas + "<TipoTribPre>SN</TipoTribPre><DtAdeSN>01/01/2020</DtAdeSN>",
       [](const TNFSe& n) { EXPECT_EQ(n.DataOptanteSimplesNacional, rtl::EncodeDate(2020, 1, 1)); }},
      {"the income tax withheld",
       datas + "<Reg30><Reg30Item><TributoSigla>IR</TributoSigla><TributoAliquota>1,50</TributoAliquota>"
               "<TributoValor>15,00</TributoValor></Reg30Item><Reg30Item><TributoSigla>ISS</TributoSigla>"
               "<TributoAliquota>5,00</TributoAliquota><TributoValor>5,00</TributoValor></Reg30Item></Reg30>",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaIr, 1.5);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 15);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 15);
       }},
      {"the generation date-time", datas + "<DtHrGerNf>22/08/2023 10:20:30</DtHrGerNf>",
       [](const TNFSe& n) { EXPECT_EQ(n.dhRecebimento, rtl::EncodeDateTime(2023, 8, 22, 10, 20, 30, 0)); }},
      {"no generation date-time", datas + "<DtHrGerNf></DtHrGerNf>",
       [](const TNFSe& n) { EXPECT_EQ(n.dhRecebimento, 0); }},
      // A record without its RPS date reads whole, with the zero date.
      {"no RPS date", "<DtEmi>22/08/2023</DtEmi><VlNFS>100,00</VlNFS><RazSocTom>Cliente</RazSocTom>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissaoRps, 0);
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2023, 8, 22));
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
         EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNFSe n = Ler(NfseConam(c.elementos));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.Numero, "901");
    EXPECT_EQ(n.SeriePrestacao, "E");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
    EXPECT_EQ(n.InfID.ID, "15001");
    EXPECT_EQ(n.CodigoVerificacao, "AB12CD");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "4455");
    EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nManutencao");
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    c.conferir(n);
  }
  // An amount that is no number, or a code outside the ones the city writes, stops the reading
  // naming it, where it read as 0 or as the code's other meaning.
  const struct {
    const char* elemento;
    const char* erro;
  } invalidos[] = {
      {"<VlNFS>cem</VlNFS>", "Campo <Reg20Item/VlNFS> com conteúdo inválido: \"cem\""},
      {"<SitNf>C</SitNf>", "Campo <Reg20Item/SitNf> com conteúdo inválido: \"C\""},
      {"<SitNf>3</SitNf>", "Campo <Reg20Item/SitNf> com conteúdo inválido: \"3\""},
      {"<TipoTribPre>sn</TipoTribPre>", "Campo <Reg20Item/TipoTribPre> com conteúdo inválido: \"sn\""},
      {"<TipoTribPre>Simples</TipoTribPre>", "Campo <Reg20Item/TipoTribPre> com conteúdo inválido: \"Simples\""},
      // A date that is none, where the generation time read as the moment of the reading.
      {"<DtHrGerNf>31/02/2023 10:00:00</DtHrGerNf>",
       "Campo <Reg20Item/DtHrGerNf> com conteúdo inválido: \"31/02/2023 10:00:00\""},
      {"<DtHrGerNf>agora</DtHrGerNf>", "Campo <Reg20Item/DtHrGerNf> com conteúdo inválido: \"agora\""},
      {"<DtAdeSN>2020</DtAdeSN>", "Campo <Reg20Item/DtAdeSN> com conteúdo inválido: \"2020\""},
  };
  for (const auto& c : invalidos)
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(NfseConam(datas + c.elemento)); }), c.erro) << c.elemento;
  // The city's "not an optant" reads as such.
  EXPECT_EQ(Ler(NfseConam(datas + "<TipoTribPre>NA</TipoTribPre>")).OptanteSimplesNacional, TnfseSimNao::snNao);
}

TEST_F(LeiauteConam, AnNfseUnderItsOwnRoot) {
  const TNFSe n = Ler("<CompNfse><NumNf>77</NumNf><DtEmi>01/09/2023</DtEmi><DtEmiRps>01/09/2023</DtEmiRps></CompNfse>");
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2023, 9, 1));
}

// The writer's own record reads back as an RPS with its numbers, dates and values.
TEST_F(LeiauteConam, TheWritersRecordReadsBackAsAnRps) {
  TNFSe escrita;
  PreencherNotaConam(escrita);
  escrita.IdentificacaoRps.Serie = "A";
  escrita.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
  escrita.Servico.Endereco.Endereco = "Av Brasil";
  escrita.email.New()->emailCC = "a@x.com";
  const TNFSe n = Ler(Registro(escrita));
  EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2023, 8, 22));
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2023, 8, 22));
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2023, 8, 22));
  EXPECT_EQ(n.Servico.ItemListaServico, "0107");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nManutencao");
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 2480.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 49.61);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 16.12);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorCofins, 74.42);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 16.12 + 74.42);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "ALTA FLORESTA D OESTE");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "98765432");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Av Brasil");
  EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpPrestador);
  ASSERT_EQ(n.email.Count(), 1);
  EXPECT_EQ(n.email[0]->emailCC, "a@x.com");

  // The withholding as the writer writes it reads back; any other text stops the reading.
  escrita.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  EXPECT_EQ(Ler(Registro(escrita)).Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  for (const char* outro : {"S", "nao", "N"}) {
    std::string registro = Registro(escrita);
    registro.replace(registro.find("<RetFonte>SIM</RetFonte>"), 24, std::string("<RetFonte>") + outro + "</RetFonte>");
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(registro); }),
              std::string("Campo <Reg20Item/RetFonte> com conteúdo inválido: \"") + outro + "\"")
        << outro;
  }
}

TEST_F(LeiauteConam, TextsThatAreNoRecord) {
  struct Caso {
    const char* texto;
    const char* erro;
  };
  const Caso casos[] = {
      {"", "Arquivo xml não carregado."},
      {"sem elementos", "Arquivo xml vazio."},
  };
  for (const Caso& c : casos) EXPECT_EQ(ErroDaLeitura(c.texto), c.erro) << c.texto;
  // The parser's own error for a text that is not XML; a date that is none names its field.
  EXPECT_NE(ErroDaLeitura("<Reg20><Reg20Item>"), "");
  EXPECT_EQ(ErroDaLeitura(NfseConam("<DtEmi>32/13/2023</DtEmi>")),
            "Campo <Reg20Item/DtEmi> com conteúdo inválido: \"32/13/2023\"");
}

// ---- The INI form --------------------------------------------------------------------------------

TNFSe NotaDoIni(TOrvoNFSeX& ANFSe, const std::string& AIni) {
  TNFSe n;
  ANFSe.Provider()->LerIni(AIni, n);
  return n;
}

TEST_F(LeiauteConam, TheIniForm) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"Email1 is not read, Email2 is",
       "[IdentificacaoRps]\nNumero=15\n[Email1]\nemailCC=um@x.com\n[Email2]\nemailCC=dois@x.com\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.email.Count(), 1);
         EXPECT_EQ(n.email[0]->emailCC, "dois@x.com");
       }},
      {"the copies stop at FIM", "[Email2]\nemailCC=dois@x.com\n[Email3]\nemailCC=FIM\n[Email4]\nemailCC=q@x.com\n",
       [](const TNFSe& n) { EXPECT_EQ(n.email.Count(), 1); }},
      {"the countries' defaults and the three addresses",
       "[Servico]\nItemListaServico=0107\nDiscriminacao=Linha 1\\\\Linha 2\nLogradouro=Av Brasil\nxMunicipio=Bebedouro\n"
       "[Tomador]\nRazaoSocial=Cliente\nLogradouro=Rua B\nUF=SP\nTipoLogradouro=RUA\n"
       "[Prestador]\nLogradouro=Rua A\nxMunicipio=Bebedouro\nCEP=14700000\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Endereco.CodigoPais, 1058);
         EXPECT_EQ(n.Servico.Endereco.xPais, "BRASIL");
         EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 0);
         EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
         EXPECT_EQ(n.Servico.Endereco.Endereco, "Av Brasil");
         EXPECT_EQ(n.Servico.Endereco.xMunicipio, "Bebedouro");
         EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua B");
         EXPECT_EQ(n.Tomador.Endereco.UF, "SP");
         EXPECT_EQ(n.Tomador.Endereco.TipoLogradouro, "RUA");
         EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
         EXPECT_EQ(n.Prestador.Endereco.CEP, "14700000");
       }},
      {"the place of service is the provider's",
       "[IdentificacaoNFSe]\nLogradouLocalPrestacaoServico=2\n[IdentificacaoRps]\nNumero=15\nSerie=A\n"
       "DataEmissao=22/08/2023\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpPrestador);
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2023, 8, 22));
       }},
      {"an NFS-e whose ISS is retained",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=901\n[IdentificacaoRps]\nNumero=15\nSerie=A\n"
       "[Valores]\nValorServicos=100\nValorIss=5\nValorIssRetido=5\nValorPis=1,5\nValorIr=2\n"
       "[ValoresNFSe]\nValorLiquidoNfse=100\nBaseCalculo=100\nAliquota=5\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "901");
         EXPECT_EQ(n.InfID.ID, "15A");
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 0);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 5);
         EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 95);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 95);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 3.5);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(NotaDoIni(nfse, c.ini));
  }
}

// An amount, a date, a whole number or a code of the form that is none stops the reading naming its
// section, key and text: the city would be sent a 0, no date or another code in its place. A blank
// one is no value.
TEST_F(LeiauteConam, AnUnreadableValueOfTheIniFormIsRefused) {
  const struct {
    const char* ini;
    const char* erro;
  } casos[] = {
      {"[Valores]\nValorServicos=1O0\n", "[Valores] ValorServicos=\"1O0\": não é um número"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[ValoresNFSe]\nAliquota=5%\n", "[ValoresNFSe] Aliquota=\"5%\": não é um número"},
      {"[IdentificacaoRps]\nNumero=15\nDataEmissao=31/02/2023\n",
       "[IdentificacaoRps] DataEmissao=\"31/02/2023\": não é uma data válida"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[Prestador]\nDataOptanteSimplesNacional=ontem\n",
       "[Prestador] DataOptanteSimplesNacional=\"ontem\": não é uma data válida"},
      {"[Servico]\nCodigoPais=Brasil\n", "[Servico] CodigoPais=\"Brasil\": não é um número inteiro"},
      {"[Tomador]\nRazaoSocial=Cliente\nCodigoPais=1O58\n", "[Tomador] CodigoPais=\"1O58\": não é um número inteiro"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nStatusNFSe=7\n", "[IdentificacaoNFSe] StatusNFSe=\"7\": não é um código da tabela"},
      {"[Prestador]\nOptanteSN=talvez\n", "[Prestador] OptanteSN=\"talvez\": não é um código da tabela"},
      {"[tribFederal]\nCST=48\n", "[tribFederal] CST=\"48\": não é um código da tabela"},
      {"[tribFederal]\ntpRetPisCofins=10\n", "[tribFederal] tpRetPisCofins=\"10\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerIni(c.ini, n); }), c.erro) << c.ini;
  }
  const TNFSe n = NotaDoIni(nfse, "[IdentificacaoNFSe]\nTipoXML=NFSE\n[Valores]\nValorServicos=\nValorPis= \n[Prestador]\nDataOptanteSimplesNacional=\n");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 0);
  EXPECT_EQ(n.DataOptanteSimplesNacional, 0);
}

TEST_F(LeiauteConam, AnUnknownPlaceOfServiceStopsTheIniReading) {
  TNFSe n;
  try {
    nfse.Provider()->LerIni("[IdentificacaoNFSe]\nLogradouLocalPrestacaoServico=3\n", n);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TLogradouroLocalPrestacaoServico: 3");
  }
}

// The service's municipality of the form names it when no name is given: a code that is no whole
// number is refused, where it named the municipality of code 0; a blank one names none.
TEST_F(LeiauteConam, AServiceMunicipalityThatIsNoNumberIsRefused) {
  TNFSe n;
  EXPECT_EQ(orvo::testing::ExceptionMessage(
                [&] { nfse.Provider()->LerIni("[Servico]\nItemListaServico=0107\nCodigoMunicipio=35O3208\n", n); }),
            "[Servico] CodigoMunicipio=\"35O3208\": não é um número inteiro");
  EXPECT_EQ(NotaDoIni(nfse, "[Servico]\nCodigoMunicipio=3503208\n").Servico.Endereco.CodigoMunicipio, "3503208");
  EXPECT_EQ(NotaDoIni(nfse, "[Servico]\nCodigoMunicipio=\n").Servico.Endereco.xMunicipio, "");
}

}  // namespace conam
}  // namespace
}  // namespace orvo::nfse::teste
