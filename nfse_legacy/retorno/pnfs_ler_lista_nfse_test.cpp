// nfse_legacy/retorno/pnfs_ler_lista_nfse_test.cpp — NFS-e list replies: the Nota Carioca files
// as they come, ABRASF 2.04 replies checked against their schema first, the batch data defaults,
// the note walk and its result, the message blocks and the providers' own replies.
#include "nfse_legacy/retorno/pnfs_ler_lista_nfse.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasListaNFSe() { return testing::SharedDataDir() / "schemas" / "nfse-providers"; }

std::string ErrosAbrasf204ListaNFSe(const std::string& xml) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, EsquemasListaNFSe() / "abrasf-2.04" / "nfse_v2-04.xsd");
}

// One reply read for one provider; `resultado` holds what LerXml gave.
struct LeituraListaNFSe {
  TRetornoNFSe leitor;
  bool resultado = false;
  LeituraListaNFSe(std::string_view xml, TnfseProvedor provedor,
                   std::function<rtl::TDateTime()> hoje = nullptr) {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    if (hoje) leitor.Hoje = std::move(hoje);
    resultado = leitor.LerXml();
  }
  int notas() const { return leitor.ListaNFSe.CompNFSe.Count(); }
  const TNFSe& nota(int i) const { return leitor.ListaNFSe.CompNFSe.GetItem(i)->NFSe; }
  int mensagens() const { return leitor.ListaNFSe.MsgRetorno.Count(); }
  const TMsgRetornoNFSeCollectionItem& msg(int i) const { return *leitor.ListaNFSe.MsgRetorno.GetItem(i); }
};

// ---- Nota Carioca files -------------------------------------------------------------------

// The content of the first "CompNfse" of a file, cut by hand.
std::string ConteudoCompNfseListaNFSe(const std::string& xml, size_t desde = 0) {
  const size_t abre = xml.find('>', xml.find("<CompNfse", desde)) + 1;
  return xml.substr(abre, xml.find("</CompNfse>", abre) - abre);
}

void ConferirNotaCariocaListaNFSe(const TNFSe& n, const std::string& numero, const std::string& codigo,
                                  const std::string& rps) {
  EXPECT_EQ(n.Numero, numero);
  EXPECT_EQ(n.CodigoVerificacao, codigo);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2010, 1, 1, 21, 0, 0, 0));
  EXPECT_EQ(n.IdentificacaoRps.Numero, rps);
  EXPECT_EQ(n.IdentificacaoRps.Serie, "ABC");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "04642554000143");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "2994275");
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "TIPLAN - CONSULTORIA E SERVICOS EM INFORMATICA LTDA");
  EXPECT_EQ(n.PrestadorServico.Endereco.Endereco, "AVN RIO BRANCO");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "99999999000191");
  EXPECT_EQ(n.Tomador.RazaoSocial, "INSCRICAO DE TESTE");
  EXPECT_EQ(n.Tomador.Endereco.Numero, "12345");
  EXPECT_EQ(n.Tomador.Contato.Email, "email@empresa.com.br");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 1000.0);
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, 990.0);
  EXPECT_EQ(n.Servico.ItemListaServico, "0102");
  EXPECT_EQ(n.Servico.Discriminacao, "Teste");
  EXPECT_EQ(n.OrgaoGerador.Uf, "RJ");
  EXPECT_EQ(n.Protocolo, "0");
  EXPECT_EQ(n.Situacao, "4");
}

TEST(TRetornoNFSe, NotaCariocaRepliesGiveTheirNotes) {
  const auto pasta = EsquemasListaNFSe() / "ISSRio" / "exemplos-nota-carioca";
  for (const char* arquivo : {"ConsultaNfseResposta.xml", "ConsultarNfseRpsResposta.xml", "GerarNfseResposta.xml"}) {
    SCOPED_TRACE(arquivo);
    const std::string xml = testing::ReadFileBytes(pasta / arquivo);
    LeituraListaNFSe l(xml, proRJ);
    EXPECT_TRUE(l.resultado);
    ASSERT_EQ(l.notas(), 1);
    ConferirNotaCariocaListaNFSe(l.nota(0), "20", "AWA5-PGCP", "1");
    EXPECT_EQ(l.nota(0).XML, ConteudoCompNfseListaNFSe(xml));
    EXPECT_EQ(l.mensagens(), 0);
  }
  const std::string lote = testing::ReadFileBytes(pasta / "ConsultarLoteRpsResposta.xml");
  LeituraListaNFSe l(lote, proRJ);
  EXPECT_TRUE(l.resultado);
  ASSERT_EQ(l.notas(), 2);
  ConferirNotaCariocaListaNFSe(l.nota(0), "20", "AWA5-PGCP", "1");
  ConferirNotaCariocaListaNFSe(l.nota(1), "21", "FJEA-TEJA", "2");
  EXPECT_EQ(l.nota(0).XML, ConteudoCompNfseListaNFSe(lote));
  EXPECT_EQ(l.nota(1).XML, ConteudoCompNfseListaNFSe(lote, lote.find("</CompNfse>")));
  EXPECT_EQ(l.leitor.Protocolo, "0");
  EXPECT_EQ(l.leitor.Situacao, "4");
}

// ---- ABRASF 2.04 batch replies ------------------------------------------------------------

std::string NfseAbrasf204ListaNFSe(const std::string& numero, const std::string& emissao = "2022-08-02T09:00:00") {
  return "<Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>" + emissao +
         "</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota>"
         "<ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
         "<PrestadorServico><RazaoSocial>Prestadora</RazaoSocial>"
         "<Endereco><Endereco>Av B</Endereco><Numero>1</Numero><Bairro>Centro</Bairro>"
         "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01001000</Cep></Endereco></PrestadorServico>"
         "<OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D" + numero +
         "\"><Rps><IdentificacaoRps><Numero>" + numero +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao>"
         "<Status>1</Status></Rps><Competencia>2022-08-01</Competencia><Servico><Valores>"
         "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
         "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao>"
         "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
         "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>1234</InscricaoMunicipal>"
         "</Prestador><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
         "</IdentificacaoTomador><RazaoSocial>Cliente " + numero + "</RazaoSocial></TomadorServico>"
         "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>";
}

std::string CompAbrasf204ListaNFSe(const std::string& nfse) { return "<CompNfse>" + nfse + "</CompNfse>"; }

std::string LoteAbrasf204ListaNFSe(const std::string& cabecalho, const std::string& notas) {
  return "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + cabecalho + "<ListaNfse>" +
         notas + "</ListaNfse></ConsultarLoteRpsResposta>";
}

// Three good notes: the schema's own reply, with the batch number and protocol some providers
// add to it.
TEST(TRetornoNFSe, BatchReplyGivesEveryNoteWithTheBatchData) {
  const std::string notas = CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("5")) +
                            CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("6")) +
                            CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("7"));
  const std::string valido = LoteAbrasf204ListaNFSe("<Situacao>4</Situacao>", notas);
  ASSERT_EQ(ErrosAbrasf204ListaNFSe(valido), "");

  LeituraListaNFSe semLote(valido, proWebISSv2);
  EXPECT_TRUE(semLote.resultado);
  ASSERT_EQ(semLote.notas(), 3);
  EXPECT_EQ(semLote.leitor.Protocolo, "0");
  EXPECT_EQ(semLote.leitor.Situacao, "4");
  for (int i = 0; i < 3; ++i) {
    const std::string numero = std::to_string(5 + i);
    EXPECT_EQ(semLote.nota(i).Numero, numero);
    EXPECT_EQ(semLote.nota(i).CodigoVerificacao, "CV" + numero);
    EXPECT_EQ(semLote.nota(i).Tomador.RazaoSocial, "Cliente " + numero);
    EXPECT_EQ(semLote.nota(i).Protocolo, "0");
  }

  LeituraListaNFSe comLote(LoteAbrasf204ListaNFSe("<NumeroLote>88</NumeroLote><Protocolo>PR9</Protocolo>"
                                                  "<Situacao>3</Situacao>", notas),
                           proWebISSv2);
  ASSERT_EQ(comLote.notas(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(comLote.nota(i).NumeroLote, "88");
    EXPECT_EQ(comLote.nota(i).Protocolo, "PR9");
    EXPECT_EQ(comLote.nota(i).Situacao, "3");
  }

  LeituraListaNFSe semSituacao(LoteAbrasf204ListaNFSe("", notas), proWebISSv2);
  EXPECT_EQ(semSituacao.leitor.Situacao, "4");
  LeituraListaNFSe centi(LoteAbrasf204ListaNFSe("", ""), proCenti);
  EXPECT_EQ(centi.leitor.Situacao, "");
}

// A note group the note reader does not take adds no item; the last note read decides. The
// notes here are "ComplNfse" groups: one without an NFS-e inside is the one the reader refuses.
TEST(TRetornoNFSe, TheLastNoteDecidesTheResult) {
  auto compl_ = [](const std::string& conteudo) { return "<ComplNfse>" + conteudo + "</ComplNfse>"; };
  const std::string ilegivel = compl_("<Outro>sem nota</Outro>");
  LeituraListaNFSe segundaRuim(LoteAbrasf204ListaNFSe("<Protocolo>P1</Protocolo>",
                                                      compl_(NfseAbrasf204ListaNFSe("5")) + ilegivel +
                                                          compl_(NfseAbrasf204ListaNFSe("7"))),
                               proWebISSv2);
  EXPECT_TRUE(segundaRuim.resultado);
  ASSERT_EQ(segundaRuim.notas(), 2);
  EXPECT_EQ(segundaRuim.nota(0).Numero, "5");
  EXPECT_EQ(segundaRuim.nota(1).Numero, "7");
  EXPECT_EQ(segundaRuim.nota(1).Protocolo, "P1");

  LeituraListaNFSe ultimaRuim(LoteAbrasf204ListaNFSe("", compl_(NfseAbrasf204ListaNFSe("5")) +
                                                             compl_(NfseAbrasf204ListaNFSe("6")) + ilegivel),
                              proWebISSv2);
  EXPECT_FALSE(ultimaRuim.resultado);
  EXPECT_EQ(ultimaRuim.notas(), 2);
}

TEST(TRetornoNFSe, AWrappedNoteKeepsTheWrapperContentAsXml) {
  const std::string comp = CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("5"));
  LeituraListaNFSe l("<ConsultarNfseServicoPrestadoResponse><ListaNfse><tcCompNfse>" + comp +
                         "</tcCompNfse></ListaNfse></ConsultarNfseServicoPrestadoResponse>",
                     proWebISSv2);
  EXPECT_TRUE(l.resultado);
  ASSERT_EQ(l.notas(), 1);
  EXPECT_EQ(l.nota(0).Numero, "5");
  EXPECT_EQ(l.nota(0).XML, comp);
}

// Agili's batch query lists each note as its "Nfse" element: in both layout versions the note's
// XML is that element whole, one document that reads back as the note.
TEST(TRetornoNFSe, AnAgiliNoteOfTheBatchQueryIsItsWholeElement) {
  const std::string nfse =
      "<Nfse><Numero>2001</Numero><CodigoAutenticidade>AGL2001S</CodigoAutenticidade><DeclaracaoPrestacaoServico>"
      "<Rps><IdentificacaoRps><Numero>41</Numero><Serie>1</Serie></IdentificacaoRps></Rps>"
      "</DeclaracaoPrestacaoServico></Nfse>";
  for (const TnfseProvedor p : {proAgili, proAgiliv2}) {
    SCOPED_TRACE(static_cast<int>(p));
    LeituraListaNFSe l("<ConsultarLoteRpsResposta xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><Situacao>-4</Situacao>"
                       "<ListaNfse>" + nfse + "</ListaNfse></ConsultarLoteRpsResposta>",
                       p);
    ASSERT_EQ(l.notas(), 1);
    EXPECT_EQ(l.nota(0).XML, nfse);
  }
}

TEST(TRetornoNFSe, AnErrorInALaterNoteKeepsWhatWasRead) {
  LeituraListaNFSe l(
      "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo>"
      "<Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemRetorno><ListaNfse>" +
          CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("5")) +
          CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("6", "2022-13-02T09:00:00")) +
          "</ListaNfse></ConsultarLoteRpsResposta>",
      proWebISSv2);
  EXPECT_FALSE(l.resultado);
  ASSERT_EQ(l.notas(), 1);
  EXPECT_EQ(l.nota(0).Numero, "5");
}

// A note of the reply whose number, date or amount does not read is no note: the reply fails
// naming the field, and the notes before it stay.
TEST(TRetornoNFSe, ANoteWithAFieldThatDoesNotReadIsNoNoteAndTheReplyFailsNamingIt) {
  struct Caso {
    std::string de, para, falha;
  };
  const std::vector<Caso> casos = {
      {"<Numero>6</Numero><CodigoVerificacao>", "<Numero>6O1</Numero><CodigoVerificacao>",
       "Campo <InfNfse/Numero> com conteúdo inválido: \"6O1\""},
      {"2022-08-02T09:00:00", "2022-08-02T25:00:00",
       "Campo <InfNfse/DataEmissao> com conteúdo inválido: \"2022-08-02T25:00:00\""},
      {"<ValorIss>2.00", "<ValorIss>2,0O", "Campo <ValoresNfse/ValorIss> com conteúdo inválido: \"2,0O\""},
      {"<ExigibilidadeISS>1", "<ExigibilidadeISS>X",
       "Campo <Servico/ExigibilidadeISS> com conteúdo inválido: \"X\""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.para);
    std::string segunda = NfseAbrasf204ListaNFSe("6");
    segunda.replace(segunda.find(caso.de), caso.de.size(), caso.para);
    LeituraListaNFSe l(LoteAbrasf204ListaNFSe("", CompAbrasf204ListaNFSe(NfseAbrasf204ListaNFSe("5")) +
                                                      CompAbrasf204ListaNFSe(segunda)),
                       proWebISSv2);
    EXPECT_FALSE(l.resultado);
    EXPECT_EQ(l.leitor.Falha, caso.falha);
    ASSERT_EQ(l.notas(), 1);
    EXPECT_EQ(l.nota(0).Numero, "5");
  }
}

// ---- Messages -----------------------------------------------------------------------------

TEST(TRetornoNFSe, MessageListsAndFaultsInOrder) {
  LeituraListaNFSe abrasf(
      "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Um</Mensagem>"
      "<Correcao>C1</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>Dois</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>"
      "<Fault><faultcode>soap:Server</faultcode><faultstring>Falha</faultstring></Fault>",
      proWebISSv2);
  ASSERT_EQ(abrasf.mensagens(), 3);
  EXPECT_EQ(abrasf.msg(0).Codigo, "E1");
  EXPECT_EQ(abrasf.msg(0).Correcao, "C1");
  EXPECT_EQ(abrasf.msg(1).Mensagem, "Dois");
  EXPECT_EQ(abrasf.msg(2).Codigo, "soap:Server");
  EXPECT_EQ(abrasf.msg(2).Mensagem, "Falha");

  LeituraListaNFSe minusculas(
      "<mensagemRetorno><listaAlertas><alerta><cdMensagem>A1</cdMensagem><dsMensagem>Alerta 1</dsMensagem>"
      "</alerta><alerta><cdMensagem>A2</cdMensagem></alerta></listaAlertas><listaErros><erro>"
      "<cdMensagem>E1</cdMensagem><dsMensagem>Erro 1</dsMensagem><dsCorrecao>Corrija</dsCorrecao></erro>"
      "</listaErros></mensagemRetorno>",
      proEquiplano);
  ASSERT_EQ(minusculas.mensagens(), 3);
  EXPECT_EQ(minusculas.msg(0).Codigo, "E1");
  EXPECT_EQ(minusculas.msg(0).Correcao, "Corrija");
  EXPECT_EQ(minusculas.msg(1).Codigo, "A1");
  EXPECT_EQ(minusculas.msg(2).Codigo, "A2");

  LeituraListaNFSe erros("<ConsultarNfseResposta><Erros><Erro><Codigo>9</Codigo><Texto>sem descricao</Texto></Erro></Erros>"
                         "</ConsultarNfseResposta>",
                         proWebISSv2);
  ASSERT_EQ(erros.mensagens(), 1);
  EXPECT_EQ(erros.msg(0).Codigo, "9");
  EXPECT_EQ(erros.msg(0).Mensagem, "<Codigo>9</Codigo><Texto>sem descricao</Texto>");
}

// ---- Providers' own replies ----------------------------------------------------------------

// Giap's query asks by the note's verification code: a note found is the one asked for only when
// the reply names that code; another code, or none, is "X203" naming both, never the note asked
// for (nothing of it taken, no success mark).
TEST(TRetornoNFSe, GiapQueryAnswersOnlyAboutTheCodeAskedFor) {
  const auto resposta = [](const std::string& existe, const std::string& codigo) {
    return "<consultaResposta><notaExiste>" + existe + "</notaExiste>" + codigo +
           "<numeroNota>77</numeroNota></consultaResposta>";
  };
  const struct {
    const char* nome;
    std::string xml;
    bool sucesso;
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"the note asked for", resposta("Sim", "<codigoVerificacao> AB12 </codigoVerificacao>"), true, nullptr, nullptr},
      {"a note of another code", resposta("Sim", "<codigoVerificacao>ZZ99</codigoVerificacao>"), false, "X203",
       "Não foi retornado nenhuma NFSe. A resposta traz a nota do código de verificação ZZ99, não a do código AB12 "
       "pedido."},
      {"a note naming no code", resposta("Sim", ""), false, "X203",
       "Não foi retornado nenhuma NFSe. A resposta traz uma nota sem código de verificação, não a do código AB12 "
       "pedido."},
      {"no note", resposta("Nao", ""), false, "0", "Nota Não Existe"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetornoNFSe leitor;
    leitor.Leitor.Arquivo = c.xml;
    leitor.Provedor = proGiap;
    leitor.CodigoVerificacaoPedido = "AB12";
    const bool resultado = leitor.LerXml();
    const TListaNFSe& lista = leitor.ListaNFSe;
    if (c.sucesso) {
      EXPECT_TRUE(resultado);
      EXPECT_EQ(lista.MsgRetorno.Count(), 0);
      EXPECT_EQ(lista.Sucesso, "True");
      EXPECT_EQ(lista.ChaveNFeRPS.CodigoVerificacao, "AB12");
      EXPECT_EQ(lista.ChaveNFeRPS.Numero, "77");
      continue;
    }
    EXPECT_FALSE(resultado);
    EXPECT_EQ(lista.Sucesso, "");
    EXPECT_EQ(lista.ChaveNFeRPS.Numero, "");
    ASSERT_EQ(lista.MsgRetorno.Count(), 1);
    EXPECT_EQ(lista.MsgRetorno.GetItem(0)->Codigo, c.codigo);
    EXPECT_EQ(lista.MsgRetorno.GetItem(0)->Mensagem, c.mensagem);
  }
}

TEST(TRetornoNFSe, ProviderReplies) {
  LeituraListaNFSe brasil("<RespostaLoteRps><Protocolo>Nao foi gerado numero de protocolo para essa transacao."
                          "</Protocolo></RespostaLoteRps>",
                          proNFSeBrasil);
  EXPECT_EQ(brasil.leitor.Protocolo, "0");

  LeituraListaNFSe protecnos("<ConsultarLoteRpsResposta><Protocolo>P1</Protocolo></ConsultarLoteRpsResposta>",
                             ProTecnos);
  EXPECT_FALSE(protecnos.resultado);
  ASSERT_EQ(protecnos.notas(), 1);
  EXPECT_EQ(protecnos.nota(0).Protocolo, "P1");
  EXPECT_EQ(protecnos.nota(0).NumeroLote, "0");

  // A page that is no IPM reply holds nothing to read: no message, no code no city gave (the
  // service tells it as unrecognised, with its start); IPM's text for a login it does not know is
  // that failure, with no code either.
  LeituraListaNFSe ipm("<html>servico fora do ar</html>", proIPM);
  EXPECT_EQ(ipm.mensagens(), 0);
  LeituraListaNFSe login("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario: 1", proIPM);
  ASSERT_EQ(login.mensagens(), 1);
  EXPECT_EQ(login.msg(0).Codigo, "");
  EXPECT_EQ(login.msg(0).Mensagem, "Usu\xC3\xA1rio e/ou senha informados s\xC3\xA3o inv\xC3\xA1lidos");


  LeituraListaNFSe sp("<RetornoConsulta><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erro><Codigo>1305</Codigo>"
                      "<Descricao>Assinatura invalida</Descricao></Erro></RetornoConsulta>",
                      proSP);
  EXPECT_TRUE(sp.resultado);
  EXPECT_EQ(sp.leitor.ListaNFSe.Sucesso, "false");
  ASSERT_EQ(sp.mensagens(), 1);
  EXPECT_EQ(sp.msg(0).Codigo, "1305");
  EXPECT_EQ(sp.msg(0).Mensagem, "Assinatura invalida");

  const rtl::TDateTime dia = rtl::EncodeDate(2026, 3, 4);
  LeituraListaNFSe governa("<RetornoConsultaRPS><InfRetRps><DesOco>OK!</DesOco></InfRetRps></RetornoConsultaRPS>",
                           proGoverna, [dia] { return dia; });
  EXPECT_TRUE(governa.resultado);
  EXPECT_EQ(governa.mensagens(), 0);
  ASSERT_EQ(governa.notas(), 1);
  EXPECT_EQ(governa.nota(0).dhRecebimento, dia);
}

// Assessor Público's batch query answers its notes in "Mensagem" (the SOAP body's content as the
// service hands it over): each "NOTA" an NFS-e of its own, read with its own services, kept whole;
// an answer of "INCONSISTENCIA" gives its messages and no note.
// Equiplano's list holds one "nfse" per note, each holding the note's own "nfse" and its
// cancellation: every note of the list is read, each with its own cancellation and XML.
TEST(TRetornoNFSe, EquiplanoListGivesEveryNote) {
  const auto nota = [](const std::string& numero, const std::string& rps, const std::string& cancelamento) {
    return "<nfse><nfse><nrNfse>" + numero + "</nrNfse><cdAutenticacao>CV" + numero +
           "</cdAutenticacao><dtEmissaoNfs>2026-12-17T09:00:00</dtEmissaoNfs><nrRps>" + rps +
           "</nrRps><nrEmissorRps>1</nrEmissorRps></nfse>" + cancelamento + "</nfse>";
  };
  const std::string cancelada =
      "<cancelamento><dtCancelamento>2026-12-18T10:00:00</dtCancelamento><dsCancelamento>Erro de digitacao"
      "</dsCancelamento></cancelamento>";
  const struct {
    const char* caso;
    std::string lista;
    std::vector<std::pair<std::string, bool>> notas;  // number, cancelled
  } casos[] = {
      {"one note", nota("501", "41", ""), {{"501", false}}},
      {"one cancelled note", nota("501", "41", cancelada), {{"501", true}}},
      {"two notes", nota("501", "41", "") + nota("502", "42", ""), {{"501", false}, {"502", false}}},
      {"the first cancelled", nota("501", "41", cancelada) + nota("502", "42", ""), {{"501", true}, {"502", false}}},
      {"three, the last cancelled", nota("501", "41", "") + nota("502", "42", "") + nota("503", "43", cancelada),
       {{"501", false}, {"502", false}, {"503", true}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    LeituraListaNFSe l("<es:esConsultarLoteRpsResposta xmlns:es=\"http://www.equiplano.com.br/esnfs\"><listaNfse>" +
                           c.lista + "</listaNfse></es:esConsultarLoteRpsResposta>",
                       proEquiplano);
    EXPECT_TRUE(l.resultado);
    ASSERT_EQ(l.notas(), static_cast<int>(c.notas.size()));
    for (int i = 0; i < l.notas(); ++i) {
      const auto& [numero, cancelada_] = c.notas[static_cast<size_t>(i)];
      EXPECT_EQ(l.nota(i).Numero, numero);
      EXPECT_EQ(l.nota(i).CodigoVerificacao, "CV" + numero);
      EXPECT_EQ(l.nota(i).IdentificacaoRps.Numero, "4" + numero.substr(2));
      EXPECT_EQ(l.nota(i).Cancelada, cancelada_ ? snSim : snNao) << numero;
      EXPECT_NE(l.nota(i).XML.find("<nrNfse>" + numero + "</nrNfse>"), std::string::npos) << l.nota(i).XML;
      EXPECT_EQ(l.nota(i).XML.find("<nrNfse>", l.nota(i).XML.find("<nrNfse>") + 1), std::string::npos)
          << l.nota(i).XML;
    }
  }
}

TEST(TRetornoNFSe, AssessorPublicoBatchGivesEachNote) {
  const std::string nota = [](const char* cod, const char* sequencia, const char* descricao) {
    return std::string("<NOTA><COD>") + cod + "</COD><LOTE>7</LOTE><SEQUENCIA>" + sequencia +
           "</SEQUENCIA><RPS>AP" + cod + "X</RPS><DATA>20/05/2024</DATA><HORA>10:00:00</HORA>"
           "<PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS>"
           "<SERVICOS><SERVICO><DESCRICAO>" + descricao +
           "</DESCRICAO><QUANTIDADE>1.00</QUANTIDADE><VALOR>100.00</VALOR></SERVICO></SERVICOS></NOTA>";
  }("501", "41", "Suporte") + std::string("<NOTA><COD>502</COD><LOTE>7</LOTE><SEQUENCIA>42</SEQUENCIA><RPS>AP502X</RPS>"
                                          "<SERVICOS><SERVICO><DESCRICAO>Outro</DESCRICAO></SERVICO></SERVICOS></NOTA>");
  LeituraListaNFSe lote("<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem><NFSE>" + nota +
                            "</NFSE></Mensagem></Nfse.ExecuteResponse>",
                        proAssessorPublico);
  EXPECT_TRUE(lote.resultado);
  ASSERT_EQ(lote.notas(), 2);
  EXPECT_EQ(lote.nota(0).Numero, "501");
  EXPECT_EQ(lote.nota(0).IdentificacaoRps.Numero, "41");
  EXPECT_EQ(lote.nota(0).CodigoVerificacao, "AP501X");
  EXPECT_TRUE(lote.nota(0).XML.starts_with("<NOTA><COD>501</COD>")) << lote.nota(0).XML;
  EXPECT_EQ(lote.nota(0).XML.find("Outro"), std::string::npos) << lote.nota(0).XML;
  EXPECT_EQ(lote.nota(1).Numero, "502");
  EXPECT_EQ(lote.nota(1).IdentificacaoRps.Numero, "42");
  EXPECT_TRUE(lote.nota(1).XML.starts_with("<NOTA><COD>502</COD>")) << lote.nota(1).XML;
  EXPECT_EQ(lote.nota(1).XML.find("Suporte"), std::string::npos) << lote.nota(1).XML;

  LeituraListaNFSe recusa("<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem><NFSE><INCONSISTENCIA><ERRO>Lote 7 nao "
                          "encontrado</ERRO></INCONSISTENCIA></NFSE></Mensagem></Nfse.ExecuteResponse>",
                          proAssessorPublico);
  EXPECT_EQ(recusa.notas(), 0);
  ASSERT_EQ(recusa.mensagens(), 1);
  EXPECT_EQ(recusa.msg(0).Mensagem, "Lote 7 nao encontrado");
}

TEST(TRetornoNFSe, IpmSuccessFillsTheFirstNote) {
  LeituraListaNFSe l("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>123</numero_nfse>"
                     "<serie_nfse>1</serie_nfse><data_nfse>05/04/2023</data_nfse><hora_nfse>10:11:12</hora_nfse>"
                     "<situacao_codigo_nfse>2</situacao_codigo_nfse><situacao_descricao_nfse>Cancelada"
                     "</situacao_descricao_nfse><link_nfse>http://nota</link_nfse><cod_verificador_autenticidade>CV9"
                     "</cod_verificador_autenticidade><codigo_autenticidade>P7</codigo_autenticidade><rps>"
                     "<nro_recibo_provisorio>44</nro_recibo_provisorio><serie_recibo_provisorio>S1"
                     "</serie_recibo_provisorio></rps></retorno>",
                     proIPM);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.mensagens(), 0);
  ASSERT_EQ(l.notas(), 1);
  const TNFSe& n = l.nota(0);
  EXPECT_EQ(n.Numero, "123");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2023, 4, 5, 10, 11, 12, 0));
  EXPECT_EQ(n.dhRecebimento, n.DataEmissao);
  EXPECT_EQ(n.CodigoVerificacao, "CV9");
  EXPECT_EQ(n.Protocolo, "P7");
  EXPECT_EQ(n.Link, "http://nota");
  EXPECT_EQ(n.Cancelada, snSim);
  EXPECT_EQ(n.Status, srCancelado);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "44");
  EXPECT_EQ(l.leitor.ListaNFSe.ChaveNFeRPS.Numero, "123");
  EXPECT_EQ(l.leitor.ListaNFSe.ChaveNFeRPS.SerieRPS, "S1");

  // An error code: one message per code, no note.
  LeituraListaNFSe erro("<retorno><mensagem><codigo>00120 - Prestador invalido</codigo></mensagem></retorno>",
                        proIPM);
  ASSERT_EQ(erro.mensagens(), 1);
  EXPECT_EQ(erro.msg(0).Codigo, "00120");
  EXPECT_EQ(erro.msg(0).Mensagem, "00120 - Prestador invalido");
  EXPECT_EQ(erro.notas(), 0);
}

// A Governa refusal is its occurrence's text and no note: nothing was received that a note could
// stand for.
TEST(TRetornoNFSe, AGovernaRefusalGivesItsReasonAndNoNote) {
  const rtl::TDateTime dia = rtl::EncodeDate(2026, 3, 4);
  LeituraListaNFSe l("<RetornoConsultaRPS><InfRetRps><DesOco>RPS com valor invalido</DesOco></InfRetRps>"
                     "</RetornoConsultaRPS>",
                     proGoverna, [dia] { return dia; });
  EXPECT_TRUE(l.resultado);
  ASSERT_EQ(l.mensagens(), 1);
  EXPECT_EQ(l.msg(0).Mensagem, "RPS com valor invalido");
  EXPECT_EQ(l.notas(), 0);
}

// WebFisco's items, typed as its service writes them: an "OK" naming a note is that note (number,
// RPS, code, link, time), an "OK" alone is neither note nor message, any other status the
// refusal's text; a note whose date cannot be read is refused naming the elements.
TEST(TRetornoNFSe, WebFiscoItemsAreRead) {
  const std::string s = " xsi:type=\"xsd:string\">";
  LeituraListaNFSe l("<EnvNfeResponse><return><item xsi:type=\"tns:EnvNfe\"><okk" + s + "OK</okk><nfenumero" + s +
                         "1201</nfenumero><nfenumerorps" + s + "77</nfenumerorps><nfedata" + s +
                         "2026-12-14</nfedata><nfehora" + s + "10:31:05</nfehora><nfeautenticacao" + s +
                         "GU1201</nfeautenticacao><nfelink" + s + "https://x.test/n?a=1&amp;amp;b=2</nfelink>"
                         "</item><item xsi:type=\"tns:EnvNfe\"><okk" + s + "CNPJ invalido</okk></item>"
                         "<item><okk" + s + "OK</okk></item>"
                         "<item><okk>OK</okk><nfenumero>1202</nfenumero><nfedata>31/02/2026</nfedata></item>"
                         "</return></EnvNfeResponse>",
                     proWebFisco);
  ASSERT_EQ(l.notas(), 2);
  EXPECT_EQ(l.nota(0).Numero, "1201");
  EXPECT_EQ(l.nota(0).IdentificacaoRps.Numero, "77");
  EXPECT_EQ(l.nota(0).CodigoVerificacao, "GU1201");
  EXPECT_EQ(l.nota(0).Link, "https://x.test/n?a=1&b=2");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", l.nota(0).DataEmissao), "14/12/2026 10:31:05");
  ASSERT_EQ(l.mensagens(), 2) << l.msg(0).Mensagem;
  // WebFisco's refusal gives no code: none is made up.
  EXPECT_EQ(l.msg(0).Codigo, "");
  EXPECT_EQ(l.msg(0).Mensagem, "CNPJ invalido");
  EXPECT_EQ(l.msg(1).Mensagem, "A NFS-e 1202 do WebFisco traz a data '31/02/2026 ', que não é uma data (nfedata, nfehora)");
}

// Assigning the lists copies the items: both lists free their own (checked under ASan).
TEST(TRetornoNFSe, AssigningListsCopiesTheItems) {
  TListaNFSe destino;
  {
    TListaNFSe origem;
    origem.CompNFSe.New()->NFSe.Numero = "1";
    origem.MsgRetorno.New()->Codigo = "E1";
    destino.MsgRetorno.New()->Codigo = "velho";
    destino.CompNFSe = origem.CompNFSe;
    destino.MsgRetorno = origem.MsgRetorno;
    origem.CompNFSe.GetItem(0)->NFSe.Numero = "2";
  }
  ASSERT_EQ(destino.CompNFSe.Count(), 1);
  EXPECT_EQ(destino.CompNFSe.GetItem(0)->NFSe.Numero, "1");
  ASSERT_EQ(destino.MsgRetorno.Count(), 1);
  EXPECT_EQ(destino.MsgRetorno.GetItem(0)->Codigo, "E1");
}

}  // namespace
}  // namespace orvo::nfse_legacy
